/*
 * These tests drive layout writes against a simulated keyboard and check what is left behind when
 * a write is verified, backed up or aborted. Device() records the payloads sent and can drop a
 * write or run a hook on each payload, while the simulator holds the memory that LayoutMemory()
 * reads. Most cases write a layout through the manager, disturb one step, and compare the memory
 * with ImageOf(layout), the bytes the write should produce. The backup store is also tested on its
 * own, with fixed times, for its naming and its limit on kept files.
 */
#include "DeviceFixture.h"
#include "manager/LayoutBackups.h"
#include "model/Key.h"
#include "model/Keys.h"

#include <QFile>

namespace {

// A file that cannot be opened reads as empty, so a missing backup fails the content and size
// checks of the tests instead of stopping them here.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DeviceManagerTest, VerifyCatchesAPageTheKeyboardDroppedSilently) {
    settings.SetBackupBeforeWrite(false);
    TKBLayout& layout = TestLayout();
    const QByteArray image = ImageOf(layout);
    // The second half of page 1 (bytes 384 to 511) never arrives; the memory was blank.
    qsizetype firstLost = 384;
    // Zero bytes lost from a blank memory still compare equal, so the first address that
    // verification can report is the first non-zero byte of the lost range.
    while (image.at(firstLost) == '\0')
        ++firstLost;
    // If the whole lost half were zero, dropping it would change nothing and the test would prove
    // nothing.
    ASSERT_LT(firstLost, 512);
    Device().dropWriteAt = 257 + 128;
    EXPECT_EQ(ErrorOf([&] { manager->WriteLayout(layout); }),
              QStringLiteral("Verification failed: the keyboard memory differs from the data "
                             "written at address %1")
                  .arg(firstLost));
    // The failed verification must still bring the keyboard back to its own program.
    EXPECT_EQ(simulator->AppMode(), smProgram);

    // Without the read-back the same fault goes unnoticed.
    settings.SetVerifyAfterWrite(false);
    // The first run left most of the image in memory; the second has to start again from a fresh
    // state.
    simulator->SetState(Kb64State());
    Device().dropWriteAt = 257 + 128;
    EXPECT_TRUE(ErrorOf([&] { manager->WriteLayout(layout); }).isEmpty());
    EXPECT_NE(LayoutMemory().left(image.size()), image);
}

TEST_F(DeviceManagerTest, VerifyReadsBackExactlyTheWrittenRange) {
    settings.SetBackupBeforeWrite(false);
    TKBLayout& layout = TestLayout();
    const int size = ImageOf(layout).size();
    manager->WriteLayout(layout);
    // Rounds up to whole blocks of 128 bytes: a size of 300 gives 427 / 128 = 3 blocks, the last
    // one starting at 256 and holding 44 bytes.
    const int blocks = (size + 127) / 128;
    // The read-back is the last transfer: one read per block, the last one only the tail,
    // and block 0 once more after its content went in last.
    const QList<QByteArray>& sent = Device().payloads;
    QList<QByteArray> reads;
    for (const QByteArray& payload : sent)
        if (static_cast<uint8_t>(payload.at(0)) == 0x9D)
            reads << payload;
    // Only a lower bound, since reads made before the verification are collected too. The checks
    // below therefore count from the end of the list.
    ASSERT_GE(reads.size(), blocks);
    const QByteArray tail = reads.at(reads.size() - 2);
    EXPECT_EQ(TTappedDevice::WriteAddress(tail), (blocks - 1) * 128);
    EXPECT_EQ(static_cast<uint8_t>(tail.at(3)), size - (blocks - 1) * 128);
    EXPECT_EQ(TTappedDevice::WriteAddress(reads.last()), 0);
    EXPECT_EQ(progress.Caption(), QStringLiteral("Verifying"));
}

TEST_F(DeviceManagerTest, BackupKeepsTheLayoutTheKeyboardHeld) {
    TKBLayout& layout = TestLayout();
    // A blank keyboard has nothing to keep.
    manager->WriteLayout(layout);
    EXPECT_TRUE(manager->LastBackupFile().isEmpty());
    // Copied before the second write replaces it, and cut to the image's length because the memory
    // is larger than the layout.
    const QByteArray first = LayoutMemory().left(ImageOf(layout).size());

    // The second image must differ from the first, or a backup taken after the write would pass as
    // well.
    layout.Layers()->Items(0)->Keys()->Items(0)->PressCodes()->SetText(QStringLiteral("+A -A"));
    manager->WriteLayout(layout);
    const QString backup = manager->LastBackupFile();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(backup.startsWith(BackupDir() + QLatin1Char('/')));
    EXPECT_TRUE(backup.endsWith(QStringLiteral("_Virtual_keyboard.bin"))) << backup.toStdString();
    EXPECT_EQ(ReadAll(backup), first);
    EXPECT_TRUE(Logged(QStringLiteral("Layout backup saved to ") + backup));

    // The kept image is a layout the keyboard takes back.
    const QString memoryFile = backup;
    // This write makes a backup of its own, so LastBackupFile() names another file afterwards; the
    // path of the first one lives on in the local copy.
    manager->WriteMemoryFile(memoryFile);
    EXPECT_EQ(LayoutMemory().left(first.size()), first);
    EXPECT_NE(manager->LastBackupFile(), backup);

    settings.SetBackupBeforeWrite(false);
    manager->WriteLayout(layout);
    // A write without a backup clears the name rather than leaving that of an earlier write.
    EXPECT_TRUE(manager->LastBackupFile().isEmpty());
}

TEST_F(DeviceManagerTest, BackupOfADamagedLayoutKeepsTheWholeMemory) {
    // A first word pointing past the memory: the stored length cannot be read.
    SetLayoutMemory(QByteArray("\xF0\xFF garbage", 10));
    manager->WriteLayout(TestLayout());
    // In either byte order the first word is far above 16384, so the backup falls back to the full
    // memory size.
    EXPECT_EQ(ReadAll(manager->LastBackupFile()).size(), 16384);
}

TEST(LayoutBackups, KeepsTheNewestAndNamesThemByTimeAndDevice) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Backups"));
    TLayoutBackups backups(folder, 3);
    const QDateTime start(QDate(2026, 12, 15), QTime(5, 30));
    QStringList written;
    // Five saves against a limit of three: files 0 and 1 are removed, and 2, 3 and 4 stay. The
    // names begin with the time, so the name order of entryList is also the order of saving.
    for (int i = 0; i < 5; ++i)
        written << backups.Save(QStringLiteral("/dev/hidraw%1").arg(i), QByteArray(1, char(i)),
                                start.addSecs(i));
    EXPECT_EQ(QFileInfo(written[0]).fileName(),
              QStringLiteral("20261215-053000-000__dev_hidraw0.bin"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QFileInfo(written[2]).fileName(), QFileInfo(written[3]).fileName(),
                           QFileInfo(written[4]).fileName()}));
    // Two writes within the same millisecond keep both.
    const QString again = backups.Save(QStringLiteral("/dev/hidraw4"), "x", start.addSecs(4));
    // Time and device equal those of the fifth save, so the plain name is already taken and a
    // different one has to be found.
    EXPECT_NE(again, written[4]);
    EXPECT_TRUE(QFile::exists(written[4]));
}

// An abort (Ctrl+C) stops a layout write at its next exchange, wherever it comes: only the
// way back to the keyboard's program follows, and the keyboard holds its old layout, none, or
// the whole new one, never a part of the new one.
TEST_F(DeviceManagerTest, AnAbortStopsTheWriteAtItsNextExchange) {
    TKBLayout& layout = TestLayout();
    manager->WriteLayout(layout);
    const QByteArray old = LayoutMemory();
    layout.Layers()->Items(0)->Keys()->Items(0)->PressCodes()->SetText(QStringLiteral("+A -A"));
    const QByteArray image = ImageOf(layout);

    using TMoment = std::function<bool(const QByteArray& payload)>;
    const auto command = [](const QByteArray& payload) {
        return static_cast<uint8_t>(payload.at(0));
    };
    const auto writeTo = [](int address) -> TMoment {
        return [address](const QByteArray& payload) {
            return TTappedDevice::IsWrite(payload) &&
                   TTappedDevice::WriteAddress(payload) == address;
        };
    };
    // The backup and the read-back use the same read command. Block 0 is written last, so a read
    // seen after that write belongs to the read-back.
    bool written = false;
    const struct {
        const char* when;
        TMoment at;
    } moments[] = {{"switching to the loader",
                    [&](const QByteArray& p) {
                        return command(p) == 0x9F && p.size() == 2;
                    }},
                   {"reading the device information",
                    [&](const QByteArray& p) {
                        return command(p) == 0x9E;
                    }},
                   {"keeping the old layout",
                    [&](const QByteArray& p) {
                        // The read-back passes address 256 as well, but the hook fires only on the
                        // first match, which is the backup's read.
                        return command(p) == 0x9D && TTappedDevice::WriteAddress(p) == 256;
                    }},
                   {"writing a page in the middle", writeTo(513)},
                   {"writing the first page last", writeTo(128)},
                   {"reading back", [&](const QByteArray& p) {
                        written = written || (TTappedDevice::IsWrite(p) &&
                                              TTappedDevice::WriteAddress(p) == 0);
                        return written && command(p) == 0x9D;
                    }}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.when);
        // Each round needs the same starting point: the old layout in memory, no pending abort,
        // and an empty payload list so that indexes count from this write.
        SetLayoutMemory(old);
        progress.Reset();
        written = false;
        Device().payloads.clear();
        int abortedAt = -1;
        Device().tap = [&](int, const QByteArray& payload) {
            if (abortedAt < 0 && moment.at(payload)) {
                // The payload is already in the list when the hook runs, so its index is the size
                // less one.
                abortedAt = static_cast<int>(Device().payloads.size()) - 1;
                progress.Abort();
            }
        };
        EXPECT_THROW(manager->WriteLayout(layout), EAbort);
        ASSERT_GE(abortedAt, 0);
        for (qsizetype i = abortedAt + 1; i < Device().payloads.size(); ++i)
            EXPECT_EQ(command(Device().payloads[i]), 0x9F) << "exchange " << i;
        EXPECT_EQ(simulator->AppMode(), smProgram);
        const QByteArray memory = LayoutMemory();
        // Block 0 is written last, so a write stopped midway leaves its 128 bytes zero, and the
        // keyboard sees no layout instead of a partial one.
        EXPECT_TRUE(memory == old || memory.left(128) == QByteArray(128, '\0') ||
                    memory.left(image.size()) == image);
    }
}
