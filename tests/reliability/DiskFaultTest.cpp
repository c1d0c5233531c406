// Writers on a full disk and in a read-only folder: each gives a clear error naming the
// file and the reason, and leaves the old file and the folder as they were; the log never
// stops the program. The disk is a small tmpfs the test mounts, so these tests need root.
#include "FaultyDisk.h"
#include "ReliabilityFixture.h"
#include "sim/KeyboardSimulator.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

class DiskFaultTest : public ReliabilityTest, public testing::WithParamInterface<TFault> {
protected:
    void SetUp() override {
        disk_ = std::make_unique<TFaultyDisk>(Path(QStringLiteral("disk")), GetParam());
        ASSERT_TRUE(disk_->Error().isEmpty()) << disk_->Error().toStdString();
    }

    TFaultyDisk& Disk() { return *disk_; }

private:
    std::unique_ptr<TFaultyDisk> disk_;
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
            Disk().Break();
            QString err;
            const TChildResult result =
                RunCli({QStringLiteral("convert"), source, target}, nullptr, &err);
            EXPECT_EQ(result.ExitCode, 2);
            Disk().ExpectClearMessage(err, target);
            Disk().ExpectUnchanged();
            Disk().Repair();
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
    Disk().Break();
    settings.SetDeviceName(QStringLiteral("after"));
    settings.SetMru({{QStringLiteral("/home/user/layout.xml"), 1}});
    errors.clear();
    EXPECT_FALSE(settings.SaveSettings());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("[ERROR] TAppSettings.SaveSettings: ")))
        << errors[0].toStdString();
    Disk().ExpectClearMessage(errors[0], fileName);
    Disk().ExpectUnchanged();
    EXPECT_EQ(FolderEntries(Path(QStringLiteral("tmp"))), QStringList());
}

TEST_P(DiskFaultTest, SimulatorStateSaveKeepsTheOldFile) {
    const QString fileName = Disk().Path(QStringLiteral("keyboard.json"));
    TKeyboardSimulator simulator;
    simulator.SaveState(fileName);
    TSimState state = simulator.State();
    state.LayoutMemory.fill('\x77');
    simulator.SetState(state);
    Disk().Break();
    QString message;
    try {
        simulator.SaveState(fileName);
    } catch (const EError& e) {
        message = e.Message();
    }
    Disk().ExpectClearMessage(message, fileName);
    Disk().ExpectUnchanged();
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
    Disk().Break();
    for (int n = 0; n < 1000; ++n)
        log.Debug(QStringLiteral("while broken %1 ").arg(n) + QString(100, u'x'));
    Disk().Repair();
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
    Disk().Break();
    QString err;
    EXPECT_EQ(RunCli(arguments, nullptr, &err).ExitCode, 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFaultTest,
                         testing::Values(TFault::FullDisk, TFault::ReadOnlyFolder),
                         [](const auto& info) { return FaultName(info.param); });

} // namespace
