/*
 * Device jobs that pass their work to the keyboard manager or to the firmware update functions and
 * keep what comes back for the caller to read. No Execute catches errors: they travel up to the
 * worker thread, which turns them into the run's state. Cancel works through the progress tracker
 * the manager shares with the job.
 */
#include "manager/Operations.h"

#include "manager/KeyboardManager.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"

// Only sets flags and does not wait: Execute ends later, when the transfer's next Step raises
// EAbort on the worker.
void TManagerOperation::Cancel() {
    manager_.Progress().Stop();
}

void TReadLayoutOperation::Execute() {
    manager_.ReadLayout(layout_);
}

QString TReadLayoutOperation::Name() const {
    return QStringLiteral("reading layout");
}

TWriteLayoutOperation::TWriteLayoutOperation(TKeyboardManager& manager, const TKBLayout& layout,
                                             bool refuse)
    : TManagerOperation(manager), layout_(std::make_unique<TKBLayout>()), refuse_(refuse) {
    layout_->Assign(layout);
}

// Defined here because unique_ptr needs the complete TKBLayout to delete it.
TWriteLayoutOperation::~TWriteLayoutOperation() = default;

void TWriteLayoutOperation::Execute() {
    imageSize_ = manager_.WriteLayout(*layout_, refuse_);
}

QString TWriteLayoutOperation::Name() const {
    return QStringLiteral("writing layout");
}

void TWriteFirmwareFileOperation::Execute() {
    // Stored before the conversion, which takes update_ as its input. If UpdateFirmware throws,
    // nothing is converted.
    update_ = UpdateFirmware(manager_, fileName_);
    if (convertLayout_ && update_.NeedsConversion)
        ConvertLayout(manager_, update_);
}

QString TWriteFirmwareFileOperation::Name() const {
    return TKeyboardManager::WriteFirmwareFileName;
}

void TConvertLayoutOperation::Execute() {
    ConvertLayout(manager_, update_);
}

QString TConvertLayoutOperation::Name() const {
    return QStringLiteral("converting layout");
}

void TWriteMemoryFileOperation::Execute() {
    manager_.WriteMemoryFile(fileName_);
}

QString TWriteMemoryFileOperation::Name() const {
    return TKeyboardManager::WriteMemoryFileName;
}

void TReadMemoryFileOperation::Execute() {
    manager_.ReadMemoryFile(fileName_);
}

QString TReadMemoryFileOperation::Name() const {
    return TKeyboardManager::ReadMemoryFileName;
}

void TReadFirmwareFileOperation::Execute() {
    manager_.ReadFirmwareFile(fileName_);
}

QString TReadFirmwareFileOperation::Name() const {
    return TKeyboardManager::ReadFirmwareFileName;
}
