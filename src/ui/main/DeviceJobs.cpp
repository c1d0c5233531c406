#include "ui/main/DeviceJobs.h"

#include "manager/KeyboardManager.h"
#include "manager/KeyboardReport.h"
#include "manager/Progress.h"
#include "model/Keyboards.h"

void TFirmwareCheckOperation::Cancel() {
    manager_.Progress().Stop();
}

void TFirmwareCheckOperation::Execute() {
    needsUpdate_ = manager_.NeedsFirmwareUpdate();
    if (!needsUpdate_)
        return;
    // The update needs a program for this model; an unknown model fails here, plainly.
    const TDeviceInfo info = manager_.Driver().GetDeviceInfo();
    modelName_ = manager_.Keyboards().ItemByID(info.Model)->Name();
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
