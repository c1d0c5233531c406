// The device operations' files on a full disk and in a read-only folder: memory and firmware
// read to a file, and the backup of the layout a keyboard holds before it is overwritten.
// Each gives a clear error and keeps the old file; a backup that cannot be kept stops the
// write, so the keyboard still holds its layout.
#include "DeviceFixture.h"
#include "FaultyDisk.h"
#include "ReliabilityFixture.h"

namespace {

class DeviceDiskFaultTest : public DeviceManagerTest, public testing::WithParamInterface<TFault> {
protected:
    void SetUp() override {
        DeviceManagerTest::SetUp();
        disk_ = std::make_unique<TFaultyDisk>(dir.filePath(QStringLiteral("disk")), GetParam());
        ASSERT_TRUE(disk_->Error().isEmpty()) << disk_->Error().toStdString();
    }
    void TearDown() override { disk_.reset(); }

    TFaultyDisk& Disk() { return *disk_; }

private:
    std::unique_ptr<TFaultyDisk> disk_;
};

TEST_P(DeviceDiskFaultTest, MemoryAndFirmwareReadsKeepTheOldFile) {
    const QString memoryFile = Disk().Path(QStringLiteral("memory.bin"));
    const QString firmwareFile = Disk().Path(QStringLiteral("firmware.prg"));
    SetLayoutMemory(QByteArray(300, '\x11'));
    manager->ReadMemoryFile(memoryFile);
    manager->ReadFirmwareFile(firmwareFile);
    SetLayoutMemory(QByteArray(300, '\x22'));
    Disk().Break();
    Disk().ExpectClearMessage(ErrorOf([&] { manager->ReadMemoryFile(memoryFile); }), memoryFile);
    Disk().ExpectClearMessage(ErrorOf([&] { manager->ReadFirmwareFile(firmwareFile); }),
                              firmwareFile);
    Disk().ExpectUnchanged();
    EXPECT_EQ(simulator->DataMode(), sdData);
}

TEST_P(DeviceDiskFaultTest, BackupThatCannotBeKeptStopsTheWrite) {
    settings.SetBackupBeforeWrite(true);
    manager->SetBackupDir(Disk().Path(QStringLiteral("Backups")));
    TKBLayout& layout = TestLayout();
    manager->WriteLayout(layout); // a blank keyboard: nothing to back up yet
    manager->WriteLayout(layout);
    ASSERT_FALSE(manager->LastBackupFile().isEmpty());
    const QByteArray held = LayoutMemory();

    layout.Layers()->Items(0)->Keys()->Items(0)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Disk().Break();
    const QString message = ErrorOf([&] { manager->WriteLayout(layout); });
    Disk().ExpectClearMessage(message, Disk().Path(QStringLiteral("Backups")));
    Disk().ExpectUnchanged();
    EXPECT_EQ(LayoutMemory(), held);
    EXPECT_EQ(simulator->AppMode(), smProgram);
}

INSTANTIATE_TEST_SUITE_P(Writers, DeviceDiskFaultTest,
                         testing::Values(TFault::FullDisk, TFault::ReadOnlyFolder),
                         [](const auto& info) { return FaultName(info.param); });

} // namespace
