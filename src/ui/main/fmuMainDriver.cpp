// The Device menu's keyboard access commands: the installer scripts beside the program, run
// as a device job (through pkexec when the program does not run as root).

#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/main/DriverOperation.h"
#include "ui/main/fmuMain.h"

void TfmMain::InstallKeyboardDriver(bool install) {
    auto job = std::make_shared<TDriverOperation>(manager_, log_, driver_,
                                                  install ? TDriverOperation::TAction::Install
                                                          : TDriverOperation::TAction::Uninstall);
    RunOperation(
        job,
        [this, job] { prompt_.Inform(this, tr("Attention"), ShownMessage(job->SuccessText())); },
        // Keyboards that the rule opened to the user, or closed to them, are listed again.
        [this] { UpdateDevices(); });
}
