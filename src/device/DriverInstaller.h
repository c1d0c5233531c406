#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TLogFile;

// What gives the program access to keyboards on this system (the udev rule for the USB
// nodes; a PS/2 control node module where one ships) is installed and removed by the scripts
// "install" and "uninstall" in the "Driver" folder beside the program or its data.
//
// A script reports as the system's driver package installer does, as its last line of
// output: a 32-bit code in hexadecimal ("0x00000001"), bit 31 set when installing at least
// one package failed, bit 30 when the system must restart, the low byte counting the
// packages installed.
struct TDriverParams {
    bool Silent = false; // no success message
    QString FileName;    // the program's executable; the driver folder is found from it
    bool Elevate = true; // through pkexec when not running as root
};

class TDriverInstaller {
public:
    // Shows a message of the "Attention" kind: a message box, or the error output when there
    // is no window.
    using TNotify = std::function<void(const QString& text)>;

    static constexpr quint32 FailedFlag = 0x80000000u;
    static constexpr quint32 RestartFlag = 0x40000000u;

    TDriverInstaller(TLogFile& log, TNotify notify);

    // The "Driver" folder for the executable: beside it, else in ../share/tastix.
    static QString GetDriverDir(const QString& fileName);
    // The code a script reported: its last output line when that is a code, else failure
    // (nothing installed) for a non-zero exit status and success without a count for zero.
    static quint32 InstallCode(int exitStatus, bool crashed, const QByteArray& output);

    // Returns when the code reports success; otherwise shows and logs why, then raises EAbort.
    void CheckInstallResult(quint32 code);
    void InstallDriver(const TDriverParams& params);
    // Like InstallDriver: a script that failed is shown and logged, then EAbort.
    void UninstallDriver(const TDriverParams& params);

private:
    // Runs the script and waits for it; a script that cannot be started raises its reason.
    quint32 RunAndWait(const QString& script, bool elevate);
    // Shows and logs the failure with the script's reason, then raises EAbort.
    [[noreturn]] void Fail(const QString& what);

    TLogFile& log_;
    TNotify notify_;
    QString reason_; // the last line the script wrote to its error output
};
