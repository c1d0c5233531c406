#pragma once

#include "device/DriverResult.h"

#include <QString>
#include <QStringList>
#include <functional>

class QProcess;
class TLogFile;

// What gives the program access to keyboards on this system (the udev rule for the USB
// nodes; a PS/2 control node module where one ships) is installed and removed by the scripts
// "install" and "uninstall" in the "Driver" folder beside the program or its data. They
// report as TDriverResult reads it.
struct TDriverParams {
    bool Silent = false; // no success message
    QString FileName;    // the program's executable; the driver folder is found from it
    // The command that runs a script as root; empty runs it as it is.
    QString Elevator = DefaultElevator();
    // Handed to the scripts (a root folder of their own, to try them out).
    QStringList Arguments = {};

    // pkexec when the program does not run as root, else none.
    static QString DefaultElevator();
};

class TDriverInstaller {
public:
    // Shows a message of the "Attention" kind: a message box, or the error output when there
    // is no window.
    using TNotify = std::function<void(const QString& text)>;
    // Raises EAbort once the user has stopped the job.
    using TCheckCancel = std::function<void()>;

    static constexpr quint32 FailedFlag = TDriverResult::FailedFlag;
    static constexpr quint32 RestartFlag = TDriverResult::RestartFlag;
    // How often a running script is asked whether the user stopped, in ms.
    static constexpr int PollInterval = 100;

    TDriverInstaller(TLogFile& log, TNotify notify);

    // While a script runs, checked every PollInterval; a stop ends the script (and the password
    // dialog of pkexec with it) and raises EAbort.
    void SetCheckCancel(TCheckCancel check) { checkCancel_ = std::move(check); }

    // The "Driver" folder for the executable: beside it, else in ../share/tastix.
    static QString GetDriverDir(const QString& fileName);

    // Returns when the code reports success; otherwise shows and logs why, then raises EAbort.
    void CheckInstallResult(quint32 code);
    void InstallDriver(const TDriverParams& params);
    // Like InstallDriver: a script that failed is shown and logged, then EAbort.
    void UninstallDriver(const TDriverParams& params);

private:
    // Runs the script and waits for it; a script that cannot be started raises its reason.
    quint32 RunAndWait(const QString& script, const TDriverParams& params);
    void WaitForScript(QProcess& process);
    // Shows and logs the failure with the script's reason, then raises EAbort.
    [[noreturn]] void Fail(const QString& what);

    TLogFile& log_;
    TNotify notify_;
    TCheckCancel checkCancel_;
    QString reason_; // the last line the script wrote to its error output
};
