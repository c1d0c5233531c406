#include "device/DriverInstaller.h"

#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

namespace {

const QString DriverFolder = QStringLiteral("Driver");

QString SuccessText(const QString& what, quint32 code) {
    // The system's own rules only take effect for keyboards plugged in after they changed.
    const QString next = (code & TDriverInstaller::RestartFlag)
                             ? QStringLiteral("Computer need to be restarted")
                             : QStringLiteral("Reconnect the keyboard");
    return what + QLatin1Char('\n') + next;
}

} // namespace

TDriverInstaller::TDriverInstaller(TLogFile& log, TNotify notify)
    : log_(log), notify_(std::move(notify)) {}

QString TDriverInstaller::GetDriverDir(const QString& fileName) {
    return DataPaths::FindShippedDir(QFileInfo(fileName).absolutePath(), DriverFolder);
}

quint32 TDriverInstaller::InstallCode(int exitStatus, bool crashed, const QByteArray& output) {
    static const QRegularExpression codeLine(QStringLiteral("^0x([0-9A-Fa-f]{1,8})$"));
    const QList<QByteArray> lines = output.trimmed().split('\n');
    const QRegularExpressionMatch match =
        codeLine.match(QString::fromLatin1(lines.last().trimmed()));
    if (!crashed && match.hasMatch())
        return match.captured(1).toUInt(nullptr, 16);
    return crashed || exitStatus != 0 ? FailedFlag : 0;
}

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
    throw EAbort();
}

quint32 TDriverInstaller::RunAndWait(const QString& script, bool elevate) {
    if (!QFileInfo(script).isFile())
        throw EError(QStringLiteral("Cannot run \"%1\": the file does not exist").arg(script));
    QProcess process;
    process.setWorkingDirectory(QFileInfo(script).absolutePath());
    // The arguments go to the program as they are: no shell reads them.
    if (elevate && geteuid() != 0)
        process.start(QStringLiteral("pkexec"), {QFileInfo(script).absoluteFilePath()});
    else
        process.start(script, {});
    if (!process.waitForStarted(-1))
        throw EError(QStringLiteral("Cannot run \"%1\": %2").arg(script, process.errorString()));
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError().trimmed();
    reason_ = QString::fromLocal8Bit(errors.split('\n').last()).trimmed();
    if (!errors.isEmpty())
        log_.Debug(QFileInfo(script).fileName() + QStringLiteral(": ") +
                   QString::fromLocal8Bit(errors));
    const quint32 code =
        InstallCode(process.exitCode(), process.exitStatus() == QProcess::CrashExit, output);
    log_.DebugResult(QStringLiteral("RunAndWait"), {script},
                     QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0')));
    return code;
}

void TDriverInstaller::InstallDriver(const TDriverParams& params) {
    log_.DebugParams(QStringLiteral("InstallDriver.Begin"), {params.Silent, params.FileName});
    const QString dir = GetDriverDir(params.FileName);
    const quint32 code = RunAndWait(QDir(dir).filePath(QStringLiteral("install")), params.Elevate);
    CheckInstallResult(code);
    if (!params.Silent)
        notify_(SuccessText(QStringLiteral("Driver installed successfully"), code));
    log_.DebugParams(QStringLiteral("InstallDriver.End"), {params.Silent, params.FileName});
}

void TDriverInstaller::UninstallDriver(const TDriverParams& params) {
    log_.DebugParams(QStringLiteral("UninstallDriver.Begin"), {params.Silent, params.FileName});
    const QString dir = GetDriverDir(params.FileName);
    const quint32 code =
        RunAndWait(QDir(dir).filePath(QStringLiteral("uninstall")), params.Elevate);
    if (code & FailedFlag)
        Fail(QStringLiteral("Driver was not uninstalled"));
    if (!params.Silent)
        notify_(SuccessText(QStringLiteral("Driver uninstalled successfully"), code));
    log_.DebugParams(QStringLiteral("UninstallDriver.End"), {params.Silent, params.FileName});
}
