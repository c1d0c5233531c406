// Writers on a full disk and in a read-only folder: each gives a clear error naming the
// file and the reason, and leaves the old file and the folder as they were; the log never
// stops the program. The disk is a small tmpfs the test mounts, so these tests need root.
#include "ReliabilityFixture.h"
#include "SmallDisk.h"
#include "sim/KeyboardSimulator.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <memory>

namespace {

enum class TFault { FullDisk, ReadOnlyFolder };

std::string FaultName(const testing::TestParamInfo<TFault>& info) {
    return info.param == TFault::FullDisk ? "FullDisk" : "ReadOnlyFolder";
}

class DiskFaultTest : public ReliabilityTest, public testing::WithParamInterface<TFault> {
protected:
    void SetUp() override {
        disk_ = std::make_unique<TSmallDisk>(Path(QStringLiteral("disk")), 512);
        ASSERT_TRUE(disk_->Error().isEmpty()) << disk_->Error().toStdString();
    }

    TSmallDisk& Disk() { return *disk_; }

    // Breaks the disk and notes what is on it, which no failed write may change.
    void Break() {
        if (GetParam() == TFault::FullDisk)
            Disk().Fill();
        else
            Disk().SetReadOnly(true);
        before_.clear();
        for (const QString& name : FolderEntries(Disk().Folder()))
            before_.append({name, ReadBytes(Disk().Path(name))});
    }

    void Repair() {
        if (GetParam() == TFault::FullDisk)
            Disk().Free();
        else
            Disk().SetReadOnly(false);
    }

    // The system's own words for the fault; an existing file in a read-only folder is
    // refused before any writing, in Qt's words.
    static bool NamesTheReason(const QString& message) {
        if (GetParam() == TFault::FullDisk)
            return message.contains(QString::fromLocal8Bit(strerror(ENOSPC)));
        return message.contains(QString::fromLocal8Bit(strerror(EROFS))) ||
               message.contains(QStringLiteral(" is not writable"));
    }

    void ExpectDiskUnchanged() {
        QList<std::pair<QString, QByteArray>> after;
        for (const QString& name : FolderEntries(Disk().Folder()))
            after.append({name, ReadBytes(Disk().Path(name))});
        EXPECT_TRUE(after == before_)
            << "the disk holds "
            << FolderEntries(Disk().Folder()).join(QStringLiteral(", ")).toStdString();
    }

    void ExpectClearMessage(const QString& message, const QString& fileName) {
        EXPECT_TRUE(message.contains(fileName)) << message.toStdString();
        EXPECT_TRUE(NamesTheReason(message)) << message.toStdString();
    }

private:
    std::unique_ptr<TSmallDisk> disk_;
    QList<std::pair<QString, QByteArray>> before_;
};

// A large file meets the fault while it is written, a small one only when it is committed.
TEST_P(DiskFaultTest, LayoutSaveKeepsTheOldFile) {
    const QString largest = Path(QStringLiteral("largest.xml"));
    SaveLargest(1, largest);
    const QString small = Path(QStringLiteral("small.xml"));
    ASSERT_EQ(RunCli({QStringLiteral("test-layout"), small, QStringLiteral("--model"),
                      QStringLiteral("1")})
                  .ExitCode,
              0);
    for (const QString& source : {largest, small}) {
        for (const QString& extension : {QStringLiteral("xml"), QStringLiteral("bin")}) {
            SCOPED_TRACE(
                (QFileInfo(source).fileName() + QStringLiteral(" to ") + extension).toStdString());
            const QString target = Disk().Path(QStringLiteral("layout.") + extension);
            if (!QFile::exists(target)) {
                ASSERT_EQ(RunCli({QStringLiteral("new"), target, QStringLiteral("--model"),
                                  QStringLiteral("1")})
                              .ExitCode,
                          0);
            }
            Break();
            QString err;
            const TChildResult result =
                RunCli({QStringLiteral("convert"), source, target}, nullptr, &err);
            EXPECT_EQ(result.ExitCode, 2);
            ExpectClearMessage(err, target);
            ExpectDiskUnchanged();
            Repair();
        }
    }
}

TEST_P(DiskFaultTest, SettingsSaveKeepsTheOldFile) {
    TLogFile log(Path(QStringLiteral("Logs")));
    QStringList errors;
    log.SetOnLog([&errors](const QString& line) { errors << line; });
    const QString fileName = Disk().Path(QStringLiteral("tastix.ini"));
    TAppSettings settings(fileName, log);
    settings.SetDeviceName(QStringLiteral("before"));
    ASSERT_TRUE(settings.SaveSettings());
    Break();
    settings.SetDeviceName(QStringLiteral("after"));
    settings.SetMru({{QStringLiteral("/home/user/layout.xml"), 1}});
    errors.clear();
    EXPECT_FALSE(settings.SaveSettings());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("[ERROR] TAppSettings.SaveSettings: ")))
        << errors[0].toStdString();
    ExpectClearMessage(errors[0], fileName);
    ExpectDiskUnchanged();
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("tmp"))), QStringList());
}

TEST_P(DiskFaultTest, SimulatorStateSaveKeepsTheOldFile) {
    const QString fileName = Disk().Path(QStringLiteral("keyboard.json"));
    TKeyboardSimulator simulator;
    simulator.SaveState(fileName);
    TSimState state = simulator.State();
    state.LayoutMemory.fill('\x77');
    simulator.SetState(state);
    Break();
    QString message;
    try {
        simulator.SaveState(fileName);
    } catch (const EError& e) {
        message = e.Message();
    }
    ExpectClearMessage(message, fileName);
    ExpectDiskUnchanged();
}

// The log drops what it cannot write and takes up writing once the disk takes lines again.
TEST_P(DiskFaultTest, LogDropsLinesAndRecovers) {
    TLogFile log(Disk().Path(QStringLiteral("Logs")));
    log.SetEnabled(true);
    log.Debug(QStringLiteral("before"));
    const QString fileName = log.FileName();
    // A folder with a file open for writing cannot become read-only: the log opens again.
    if (GetParam() == TFault::ReadOnlyFolder)
        log.Close();
    Break();
    for (int n = 0; n < 1000; ++n)
        log.Debug(QStringLiteral("while broken %1 ").arg(n) + QString(100, u'x'));
    Repair();
    log.Debug(QStringLiteral("after"));
    const QByteArray written = ReadBytes(fileName);
    EXPECT_TRUE(written.contains("[DEBUG] before\r\n"));
    EXPECT_TRUE(written.contains("[DEBUG] after\r\n"));
}

TEST_P(DiskFaultTest, LogNeverStopsTheProgram) {
    const QString settings = Path(QStringLiteral("tastix.ini"));
    WriteBytes(settings, "[SETTINGS]\nLogEnabled=1\n");
    const QString logDir = Disk().Path(QStringLiteral("Logs"));
    const QString source = Path(QStringLiteral("source.xml"));
    SaveLargest(1, source);
    const QString target = Path(QStringLiteral("converted.bin"));
    // One run while the disk is fine leaves a log file to append to.
    const QStringList arguments{QStringLiteral("convert"), source, target,
                                QStringLiteral("--log-dir"), logDir};
    ASSERT_EQ(RunCli(arguments).ExitCode, 0);
    ASSERT_FALSE(FolderEntries(logDir).isEmpty());
    QFile::remove(target);
    Break();
    QString err;
    EXPECT_EQ(RunCli(arguments, nullptr, &err).ExitCode, 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFaultTest,
                         testing::Values(TFault::FullDisk, TFault::ReadOnlyFolder), FaultName);

} // namespace
