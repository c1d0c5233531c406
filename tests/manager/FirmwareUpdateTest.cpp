// A firmware update that can be undone: the old program kept, the layout carried over into the
// image the new program reads, and a keyboard whose loader still answers when the update is
// interrupted.
#include "manager/FirmwareUpdate.h"

#include "DeviceFixture.h"
#include "manager/LayoutBackups.h"
#include "model/Key.h"
#include "model/Keys.h"
#include "model/Layers.h"
#include "model/ScanCodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty array, so a missing backup shows up as unequal
// contents wherever the expected program is not empty.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A KB-64 running program 2.8, whose layout memory holds the test layout as a 2.8 image.
TSimState Kb64WithProgram28() {
    // The version the keyboard reports and the version inside its program image are set to the
    // same 2.8. The image is built to the size of the memory it replaces, and that size is read
    // before the assignment takes place.
    TSimState state = Kb64State();
    state.ProgramInfo.MinorVersion = 8;
    state.ProgramInfo.MajorVersion = 2;
    state.ProgramMemory = TSimState::ProgramImage(2, 8, state.ProgramMemory.size());
    return state;
}

// Press codes are compared as text because the image bytes of two program versions need not agree.
// Layer and key are zero-based.
QString PressText(const TKBLayout& layout, int layer, int key) {
    return layout.Layers()->Items(layer)->Keys()->Items(key)->PressCodes()->GetText();
}

} // namespace

// Each test starts from a keyboard that runs 2.8 and already holds the test layout. The tests then
// call UpdateFirmware and compare the outcome with what SetUp kept: the layout in written and the
// program bytes in oldProgram.
class FirmwareUpdateTest : public DeviceManagerTest {
protected:
    void SetUp() override {
        DeviceManagerTest::SetUp();
        // Must come before the layout is written: the write has to go to the 2.8 keyboard, not to
        // the one the base set-up started.
        StartDevices(Kb64WithProgram28());
        written = &TestLayout();
        manager->WriteLayout(*written);
        program30 = dir.filePath(QStringLiteral("program30.prg"));
        WriteTextFile(program30, TSimState::ProgramImage(3, 0, 4000));
        // Taken before any update, so it can serve as the reference both for the backup file and
        // for the memory after a restore.
        oldProgram = ProgramMemory();
    }

    // Only plain files are listed, sorted by name. A backup folder that does not exist yet gives
    // an empty list.
    QStringList Backups(const QString& pattern) const {
        return QDir(BackupDir()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    // Points at the layout TestLayout() returned; the fixture does not delete it.
    TKBLayout* written = nullptr;
    QString program30;
    QByteArray oldProgram;
};

TEST_F(FirmwareUpdateTest, AnUpdateTo30KeepsTheOldProgramAndTheLayoutUsable) {
    TFirmwareUpdate update = UpdateFirmware(*manager, program30);
    EXPECT_EQ(update.OldVersion, 0x0208);
    EXPECT_EQ(update.NewVersion, 0x0300);
    // The conversion further down has work to do only if this holds, so the test stops here
    // otherwise.
    ASSERT_TRUE(update.NeedsConversion);
    EXPECT_FALSE(update.LayoutVerified);
    // The new program runs and does not read the 2.8 image the keyboard holds.
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_FALSE(simulator->LayoutValid());

    // The old program, whole, as <time>_<keyboard>.prg in the backups folder.
    ASSERT_EQ(Backups(QStringLiteral("*.prg")).size(), 1);
    EXPECT_EQ(QDir(BackupDir()).filePath(Backups(QStringLiteral("*.prg")).first()),
              update.BackupFile);
    EXPECT_TRUE(update.BackupFile.endsWith(QStringLiteral("_Virtual_keyboard.prg")));
    EXPECT_EQ(ReadAll(update.BackupFile), oldProgram);

    // Works on the result of UpdateFirmware and records its outcome there, so the same update
    // object is checked before and after.
    ConvertLayout(*manager, update);
    EXPECT_TRUE(update.LayoutConverted);
    EXPECT_TRUE(update.LayoutVerified);
    EXPECT_TRUE(simulator->LayoutValid());
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_FALSE(manager->Busy());
    TKBLayout& read = *manager->CreateLayout();
    manager->ReadLayout(read);
    EXPECT_EQ(read.ProgramVersion(), 0x0300);
    // The keyboard has 64 keys, so 0 and 63 are the two ends of a layer and 17 lies between them.
    for (const int key : {0, 17, 63})
        EXPECT_EQ(PressText(read, 2, key), PressText(*written, 2, key)) << key;

    // Writing the kept program back returns the keyboard to 2.8, whose image it now lacks.
    settings.SetBackupBeforeWrite(false);
    // The path is taken from the very object that is assigned. That works because the call
    // finishes with the old value before its result replaces it.
    update = UpdateFirmware(*manager, update.BackupFile);
    EXPECT_EQ(update.NewVersion, 0x0208);
    EXPECT_TRUE(update.NeedsConversion);
    EXPECT_TRUE(update.BackupFile.isEmpty());
    // Still the one file of the first update: with backups switched off, the 3.0 program was not
    // saved.
    EXPECT_EQ(Backups(QStringLiteral("*.prg")).size(), 1);
}

// 0x0208 and 0x0209 both lie in the range 0x0200 to 0x020A, for which the manager picks one binary
// format, so the image in the keyboard stays readable without conversion.
TEST_F(FirmwareUpdateTest, AnUpdateWithinOneImageFormatVerifiesTheLayout) {
    const QString program29 = dir.filePath(QStringLiteral("program29.prg"));
    WriteTextFile(program29, TSimState::ProgramImage(2, 9, 3000));
    const TFirmwareUpdate update = UpdateFirmware(*manager, program29);
    EXPECT_EQ(update.NewVersion, 0x0209);
    EXPECT_FALSE(update.NeedsConversion);
    EXPECT_TRUE(update.LayoutVerified);
    EXPECT_TRUE(simulator->LayoutValid());
}

TEST_F(FirmwareUpdateTest, AnInterruptedUpdateLeavesTheLoaderAnsweringAndNamesTheBackup) {
    Device().tap = [this](int, const QByteArray& payload) {
        // 1025 is 256 * 4 + 1, well inside the 4000 bytes of program30, so the keyboard goes away
        // after writing has begun and before it is complete.
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 1025)
            simulator->Unplug();
    };
    const QString error = ErrorOf([&] { UpdateFirmware(*manager, program30); });
    // The restore at the end writes a whole program again; with the tap still in place it would be
    // unplugged at the same address.
    Device().tap = nullptr;
    const QStringList backups = Backups(QStringLiteral("*.prg"));
    ASSERT_EQ(backups.size(), 1);
    const QString backup = QDir::toNativeSeparators(QDir(BackupDir()).filePath(backups.first()));
    // The path stands twice in the message, and a single arg() fills both places marked %1.
    EXPECT_EQ(error, QStringLiteral("Keyboard not connected\r\nThe program the keyboard held is "
                                    "kept in %1. To write it back:\r\ntastix-cli write-firmware "
                                    "--no-backup \"%1\"")
                         .arg(backup));
    EXPECT_EQ(ReadAll(backup), oldProgram);
    EXPECT_FALSE(manager->Busy());

    // Plugged in again, the keyboard has no program to start: its loader answers.
    simulator->PlugIn();
    // The restart delay runs on the test's clock and passes only when that clock is moved forward.
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(simulator->AppMode(), smLoader);
    const TKeyboardMode mode = manager->Driver().ReadMode();
    EXPECT_EQ(mode.AppMode, amLoader);
    EXPECT_FALSE(mode.ProgramValid);

    // The command the message names puts the old program back, with the layout as it was.
    settings.SetBackupBeforeWrite(false);
    const TFirmwareUpdate restored = UpdateFirmware(*manager, backup);
    EXPECT_EQ(restored.NewVersion, 0x0208);
    EXPECT_TRUE(restored.LayoutVerified);
    EXPECT_EQ(ProgramMemory(), oldProgram);
}

// The 52 programs are stamped one second apart from 03:04:05 to 03:04:56. With a limit of 50 the
// two oldest, :05 and :06, are dropped, so the first one kept is from 03:04:07. The layout is as
// old as the oldest program and lies in the same folder, yet survives: a store counts only files
// of its own extension.
TEST(ProgramBackups, TheNewest50ProgramsAreKeptBesideTheLayouts) {
    QTemporaryDir dir;
    TLayoutBackups layouts(dir.path(), 50);
    TLayoutBackups programs(dir.path(), 50, TLayoutBackups::ProgramExtension);
    const QDateTime start(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString layout = layouts.Save(QStringLiteral("kb"), "layout", start);
    QString last;
    for (int i = 0; i < 52; ++i)
        last = programs.Save(QStringLiteral("2. Virtual keyboard"), "program", start.addSecs(i));
    EXPECT_TRUE(last.endsWith(QStringLiteral("20260102-030456-000_2._Virtual_keyboard.prg")))
        << last.toStdString();
    const QStringList kept =
        QDir(dir.path()).entryList({QStringLiteral("*.prg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 50);
    EXPECT_TRUE(kept.first().startsWith(QStringLiteral("20260102-030407")));
    EXPECT_TRUE(QFile::exists(layout));
}
