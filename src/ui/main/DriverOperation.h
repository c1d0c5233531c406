#pragma once

#include "device/DriverInstaller.h"
#include "manager/Operation.h"

#include <QString>

class TKeyboardManager;
class TLogFile;

// Installs or removes the keyboard access on the operation thread: pkexec may keep its
// password dialog open as long as the user likes, and the window stays usable meanwhile. The
// progress window shows while the script runs; stopping the job ends the script.
class TDriverOperation : public IOperation {
public:
    enum class TAction { Install, Uninstall };

    TDriverOperation(TKeyboardManager& manager, TLogFile& log, TDriverParams params,
                     TAction action);
    void Cancel() override;
    // A script that failed raises its message; a stopped one EAbort.
    void Execute() override;
    QString Name() const override;

    // What the installer said when it succeeded ("Driver installed successfully" and what to
    // do next).
    const QString& SuccessText() const { return successText_; }

private:
    TKeyboardManager& manager_;
    TLogFile& log_;
    TDriverParams params_;
    TAction action_;
    QString successText_;
};
