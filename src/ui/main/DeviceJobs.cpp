#include "ui/main/DeviceJobs.h"

#include "manager/KeyboardManager.h"
#include "manager/KeyboardReport.h"
#include "manager/Progress.h"
#include "model/Keyboards.h"

#include <QCoreApplication>

void TFirmwareCheckOperation::Cancel() {
    manager_.Progress().Stop();
}

void TFirmwareCheckOperation::Execute() {
    IKeyboardDriver& driver = manager_.Driver();
    TKeyboardMode mode;
    driver.TrySetProgramMode(mode);
    programValid_ = mode.ProgramValid;
    info_ = programValid_ ? driver.GetProgramInfo() : driver.GetDeviceInfo();
    // A keyboard without a valid program has nothing to update: writing a layout is allowed.
    needsUpdate_ = programValid_ && TKeyboardManager::IsFirmwareOutdated(info_);
    if (!needsUpdate_)
        return;
    // The update needs a program for this model; an unknown model fails here, plainly.
    modelName_ = manager_.Keyboards().ItemByID(info_.Model)->Name();
}

QString TFirmwareCheckOperation::ProgramText() const {
    return programValid_
               ? QCoreApplication::translate("TFirmwareCheckOperation", "program %1")
                     .arg(info_.VersionText)
               : QCoreApplication::translate("TFirmwareCheckOperation", "no valid program");
}

void TSetModeOperation::Cancel() {
    manager_.Progress().Stop();
}

void TSetModeOperation::Execute() {
    manager_.Driver().SetMode(mode_, dmData);
}

void TKeyboardReportOperation::Cancel() {
    manager_.Progress().Stop();
}

void TKeyboardReportOperation::Execute() {
    if (kind_ == TKind::Loader)
        report_.ReadLoaderReport();
    else
        report_.ReadFullReport();
}
