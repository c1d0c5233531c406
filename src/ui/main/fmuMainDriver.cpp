// The Device menu's keyboard access commands: the installer scripts beside the program,
// started through pkexec when the program does not run as root.

#include "device/DriverInstaller.h"
#include "support/LogFile.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/main/fmuMain.h"

#include <QApplication>
#include <QCoreApplication>

void TfmMain::InstallKeyboardDriver(bool install) {
    TDriverInstaller installer(log_, [this](const QString& text) {
        prompt_.Inform(this, tr("Attention"), ShownMessage(text));
    });
    const TDriverParams params{false, QCoreApplication::applicationFilePath(), true};
    {
        // The window waits for the script, which may wait for the password dialog.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestoreCursor {
            ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (install)
            installer.InstallDriver(params);
        else
            installer.UninstallDriver(params);
    }
    // Keyboards that the rule opened to the user can be listed now.
    UpdateDevices();
}
