#include "manager/Operations.h"

#include "manager/KeyboardManager.h"
#include "manager/Progress.h"

void TManagerOperation::Cancel() {
    manager_.Progress().Stop();
}

void TReadLayoutOperation::Execute() {
    manager_.ReadLayout(layout_);
}

void TWriteLayoutOperation::Execute() {
    manager_.WriteLayout(layout_);
}

void TWriteFirmwareFileOperation::Execute() {
    manager_.WriteFirmwareFile(fileName_);
}

void TWriteMemoryFileOperation::Execute() {
    manager_.WriteMemoryFile(fileName_);
}

void TReadMemoryFileOperation::Execute() {
    manager_.ReadMemoryFile(fileName_);
}

void TReadFirmwareFileOperation::Execute() {
    manager_.ReadFirmwareFile(fileName_);
}
