/*
 * Runs tastix-sim as a child process that serves simulated keyboard nodes in a temporary folder,
 * and reports failures as texts. Start checks the machine, makes the mount point, turns the
 * options into arguments and polls until the nodes appear; running_ becomes true only then. Stop
 * reads running_ to choose between an orderly end, whose exit code and mount it checks, and a
 * plain kill after a failed start or an earlier Stop. The failure texts carry the process's output
 * where there is a process to quote.
 */
#include "SimNodeServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int StopTimeoutMs = 10000;

} // namespace

TSimNodeServer::TSimNodeServer(TSimNodeOptions options) : options_(std::move(options)) {
    // Merged so that Output, and with it the failure texts, also holds what tastix-sim writes to
    // its error stream.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

TSimNodeServer::~TSimNodeServer() {
    // Ends the process before dir_ removes the temporary folder. The returned text is dropped, so
    // a test that wants it must call Stop itself.
    Stop();
}

QString TSimNodeServer::MissingRequirement() {
    QStringList missing;
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        missing << QStringLiteral("/dev/fuse is missing (load the fuse kernel module; a "
                                  "container needs --device /dev/fuse --cap-add SYS_ADMIN)");
    else if (access("/dev/fuse", R_OK | W_OK) != 0)
        missing << QStringLiteral("/dev/fuse cannot be opened for reading and writing by this "
                                  "user");
    if (QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty())
        missing << QStringLiteral("fusermount3 is missing (install the Debian package fuse3; "
                                  "scripts/deps does)");
    if (!QFileInfo(QStringLiteral(TASTIX_SIM_EXE)).isExecutable())
        missing
            << QStringLiteral("tastix-sim is not built at %1").arg(QStringLiteral(TASTIX_SIM_EXE));
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Cannot serve simulated keyboard nodes through FUSE: ") +
           missing.join(QStringLiteral("; "));
}

QString TSimNodeServer::MountPoint() const {
    return dir_.filePath(QStringLiteral("nodes"));
}

QString TSimNodeServer::HidPath() const {
    return MountPoint() + QStringLiteral("/hidraw0");
}

QString TSimNodeServer::PS2Path() const {
    return MountPoint() + QStringLiteral("/mvkbddrv");
}

QString TSimNodeServer::Output() {
    // readAll empties the process's buffer, so the text is gathered in output_ and a repeated call
    // still returns all of it.
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

bool TSimNodeServer::Mounted() const {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // The spaces on both sides make this match a whole field of the mount table: /tmp/a/nodes is
    // not found in a line for /tmp/a/nodes2.
    const QByteArray needle = ' ' + QFileInfo(MountPoint()).absoluteFilePath().toLocal8Bit() + ' ';
    return mounts.readAll().contains(needle);
}

QString TSimNodeServer::Start() {
    const QString missing = MissingRequirement();
    if (!missing.isEmpty())
        return missing;
    if (!dir_.isValid() || !QDir().mkpath(MountPoint()))
        return QStringLiteral("Cannot make a temporary mount point");

    QStringList arguments{MountPoint(), QStringLiteral("--feature-size"),
                          QString::number(options_.FeatureSize), QStringLiteral("--latency"),
                          QString::number(options_.LatencyMs)};
    // A negative value leaves the option out, while 0 is passed on as a real restart time.
    if (options_.RestartMs >= 0)
        arguments << QStringLiteral("--restart") << QString::number(options_.RestartMs);
    if (!options_.StateFile.isEmpty())
        arguments << QStringLiteral("--state") << options_.StateFile;
    if (options_.Renumber)
        arguments << QStringLiteral("--renumber");
    for (const QString& fault : options_.Faults)
        arguments << QStringLiteral("--fault") << fault;
    process_.start(QStringLiteral(TASTIX_SIM_EXE), arguments);
    if (!process_.waitForStarted())
        return QStringLiteral("tastix-sim did not start: %1").arg(process_.errorString());

    const QDeadlineTimer deadline(StartTimeoutMs);
    // The wait on the process at the end of each turn also paces the loop, with up to 20 ms
    // between looks.
    while (!deadline.hasExpired()) {
        const bool ps2 = QFileInfo::exists(PS2Path());
        if (ps2 && (!options_.WaitForHid || QFileInfo::exists(HidPath()))) {
            running_ = true;
            return {};
        }
        // Waiting on the process is also what notices that it ended.
        if (process_.waitForFinished(20))
            return QStringLiteral("tastix-sim ended before serving its nodes (exit code %1): %2")
                .arg(process_.exitCode())
                .arg(Output());
    }
    // The process may still be running here with running_ false; the next Stop, at the latest the
    // destructor's, kills it.
    return QStringLiteral("tastix-sim served no nodes in %1 at %2 ms: %3")
        .arg(MountPoint())
        .arg(StartTimeoutMs)
        .arg(Output());
}

QString TSimNodeServer::Stop(int signal) {
    if (!running_) {
        process_.kill();
        process_.waitForFinished();
        return {};
    }
    running_ = false;
    if (process_.state() == QProcess::NotRunning)
        return QStringLiteral("tastix-sim ended by itself (exit code %1): %2")
            .arg(process_.exitCode())
            .arg(Output());
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    QString error;
    if (!process_.waitForFinished(StopTimeoutMs)) {
        error = QStringLiteral("tastix-sim did not end on SIGTERM: %1").arg(Output());
        process_.kill();
        process_.waitForFinished();
    } else if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) {
        // A death by signal ends up here too: tastix-sim has to catch the signal and exit with 0
        // to count as ended cleanly.
        error = QStringLiteral("tastix-sim ended with exit code %1: %2")
                    .arg(process_.exitCode())
                    .arg(Output());
    }
    // Checked after a clean exit as well. The lazy unmount (-z) detaches even a busy mount, so
    // that the temporary folder can be removed.
    if (Mounted()) {
        error += QStringLiteral(" %1 was left mounted").arg(MountPoint());
        QProcess::execute(QStringLiteral("fusermount3"),
                          {QStringLiteral("-u"), QStringLiteral("-z"), MountPoint()});
    }
    return error.trimmed();
}
