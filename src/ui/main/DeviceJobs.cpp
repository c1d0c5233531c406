/*
 * Wraps single device calls as operations: Execute does the work and leaves its result in members
 * or in the report it was given, to be read once it has ended. Cancel only asks the manager's
 * shared progress to stop; it does not wait for Execute to return.
 */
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
    target_ = manager_.ReadWriteTarget();
    // Version details count only when the program is valid, so that is tested first. The model
    // name stays empty unless the program is valid and outdated.
    if (!target_.ProgramValid || !TKeyboardManager::IsFirmwareOutdated(target_.Info))
        return;
    // The update needs a program for this model; an unknown model fails here, plainly.
    modelName_ = manager_.Keyboards().ItemByID(target_.Info.Model)->Name();
}

QString TFirmwareCheckOperation::ProgramText() const {
    return target_.ProgramValid
               ? QCoreApplication::translate("TFirmwareCheckOperation", "program %1")
                     .arg(target_.Info.VersionText)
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
