/*
 * Runs the "install" or "uninstall" script from the driver folder, as root through the elevator
 * command if one is set, and reports the outcome. RunAndWait starts the script, WaitForScript
 * polls it and the user's cancel check, and TDriverResult turns exit status and output into one
 * code. RunAndWait also stores the script's last error line in reason_, which Fail adds to its
 * message, so the code must be judged after the run it belongs to. Failures leave by exception:
 * EAbort when already shown or cancelled, EError when the script could not be started.
 */
#include "device/DriverInstaller.h"

#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {

const QString DriverFolder = QStringLiteral("Driver");
// How long a stopped script gets to end before it is killed, in ms.
constexpr int StopWait = 3000;

QString SuccessText(const QString& what, quint32 code) {
    // The system's own rules only take effect for keyboards plugged in after they changed.
    const QString next = (code & TDriverInstaller::RestartFlag)
                             ? QStringLiteral("Computer need to be restarted")
                             : QStringLiteral("Reconnect the keyboard");
    return what + QLatin1Char('\n') + next;
}

} // namespace

QString TDriverParams::DefaultElevator() {
    return geteuid() == 0 ? QString() : QStringLiteral("pkexec");
}

TDriverInstaller::TDriverInstaller(TLogFile& log, TNotify notify)
    : log_(log), notify_(std::move(notify)) {}

QString TDriverInstaller::GetDriverDir(const QString& fileName) {
    return DataPaths::FindShippedDir(QFileInfo(fileName).absolutePath(), DriverFolder);
}

// The low byte counts installed packages and picks the text. 0x80000000 gives "Driver package was
// not installed"; 0x80000002, where two went in before the failure, gives "Driver installation
// failed, 0x80000002".
void TDriverInstaller::CheckInstallResult(quint32 code) {
    if (!(code & FailedFlag))
        return;
    Fail((code & 0xFF) == 0 ? QStringLiteral("Driver package was not installed")
                            : QStringLiteral("%1, 0x%2")
                                  .arg(QStringLiteral("Driver installation failed"))
                                  .arg(code, 8, 16, QLatin1Char('0')));
}

void TDriverInstaller::Fail(const QString& what) {
    // The script's own last word says why: a missing udev, a refused password.
    const QString message = reason_.isEmpty() ? what : what + QLatin1Char('\n') + reason_;
    notify_(message);
    log_.Error(message);
    // EAbort tells callers that the user has seen the message, so it must come after notify_.
    throw EAbort();
}

quint32 TDriverInstaller::RunAndWait(const QString& script, const TDriverParams& params) {
    // Checked up front because with an elevator it is the elevator that gets started: a missing
    // script would not show as a failed start.
    if (!QFileInfo(script).isFile())
        throw EError(QStringLiteral("Cannot run \"%1\": the file does not exist").arg(script));
    QProcess process;
    process.setWorkingDirectory(QFileInfo(script).absolutePath());
    // The arguments go to the program as they are: no shell reads them.
    if (params.Elevator.isEmpty())
        process.start(script, params.Arguments);
    else
        process.start(params.Elevator,
                      QStringList{QFileInfo(script).absoluteFilePath()} + params.Arguments);
    if (!process.waitForStarted(-1))
        throw EError(QStringLiteral("Cannot run \"%1\": %2").arg(script, process.errorString()));
    // A script that reads its standard input gets end of file at once instead of waiting for input
    // nobody can give.
    process.closeWriteChannel();
    WaitForScript(process);
    // Reading empties the process's buffer, so the text is kept for both the result and the log.
    const QByteArray errors = process.readAllStandardError().trimmed();
    const TDriverResult result =
        TDriverResult::Read(process.exitCode(), process.exitStatus() == QProcess::CrashExit,
                            process.readAllStandardOutput(), errors);
    // Overwritten on each run, even with an empty text, so a later failure never shows an older
    // script's reason.
    reason_ = result.Reason;
    if (!errors.isEmpty())
        log_.Debug(QFileInfo(script).fileName() + QStringLiteral(": ") +
                   QString::fromLocal8Bit(errors));
    log_.DebugResult(QStringLiteral("RunAndWait"), {script},
                     QStringLiteral("0x%1").arg(result.Code, 8, 16, QLatin1Char('0')));
    return result.Code;
}

void TDriverInstaller::WaitForScript(QProcess& process) {
    // waitForFinished returns false on a timeout and also when the process is no longer running;
    // the state test keeps the second case from looping forever.
    while (!process.waitForFinished(PollInterval) && process.state() != QProcess::NotRunning) {
        if (!checkCancel_)
            continue;
        try {
            checkCancel_();
        } catch (const EAbort&) {
            // pkexec waiting for the password ends on the request; a script already running
            // as root may not be ours to signal and is left to end by itself.
            process.terminate();
            // The script has StopWait to end on the polite request, then is killed and waited for
            // once more, so cancelling can take about six seconds (2 x 3000 ms).
            if (!process.waitForFinished(StopWait)) {
                process.kill();
                process.waitForFinished(StopWait);
            }
            log_.Debug(QStringLiteral("RunAndWait: stopped by the user"));
            // Passed on so that RunAndWait reads no result and no failure message appears for a
            // stop the user asked for.
            throw;
        }
    }
}

void TDriverInstaller::InstallDriver(const TDriverParams& params) {
    log_.DebugParams(QStringLiteral("InstallDriver.Begin"), {params.Silent, params.FileName});
    const QString dir = GetDriverDir(params.FileName);
    const quint32 code = RunAndWait(QDir(dir).filePath(QStringLiteral("install")), params);
    // Throws on failure, so the success message and the closing log line below are reached only
    // after a successful run.
    CheckInstallResult(code);
    if (!params.Silent)
        notify_(SuccessText(QStringLiteral("Driver installed successfully"), code));
    log_.DebugParams(QStringLiteral("InstallDriver.End"), {params.Silent, params.FileName});
}

void TDriverInstaller::UninstallDriver(const TDriverParams& params) {
    log_.DebugParams(QStringLiteral("UninstallDriver.Begin"), {params.Silent, params.FileName});
    const QString dir = GetDriverDir(params.FileName);
    const quint32 code = RunAndWait(QDir(dir).filePath(QStringLiteral("uninstall")), params);
    // Only the failure bit matters here; the package count does not change the text as it does for
    // installing.
    if (code & FailedFlag)
        Fail(QStringLiteral("Driver was not uninstalled"));
    if (!params.Silent)
        notify_(SuccessText(QStringLiteral("Driver uninstalled successfully"), code));
    log_.DebugParams(QStringLiteral("UninstallDriver.End"), {params.Silent, params.FileName});
}
