/*
 * Runs whole transfers between files, layouts and the simulated keyboard, and checks the bytes
 * that arrive, the error texts and the mode the keyboard ends in. A request passes from the
 * manager through the driver to TTappedDevice, which records it and can cause a fault before
 * handing it to the simulator. Layout operations are expected to return the keyboard to its
 * program, while a firmware write leaves it in the loader. File operations must clear the busy
 * mark on failure as well as on success, and an oversized or empty input must be refused before
 * memory changes.
 */
#include "DeviceFixture.h"
#include "model/Key.h"

#include <QFile>

namespace {

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that the file exists.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DeviceManagerTest, AWrittenLayoutReadsBackTheSame) {
    settings.SetBackupBeforeWrite(false);
    TKBLayout& layout = TestLayout();
    const QByteArray image = ImageOf(layout);
    // ImageOf left 64 and 0x0300 in the layout. Clearing them makes sure that the values found
    // after the write were set by WriteLayout.
    layout.SetKeyCount(0);
    layout.SetProgramVersion(0);

    manager->WriteLayout(layout);
    // The keyboard's program and key count decided the image.
    EXPECT_EQ(layout.ProgramVersion(), 0x0300);
    EXPECT_EQ(layout.KeyCount(), 64);
    // The image is shorter than the 16384-byte memory, so only its own length is compared.
    EXPECT_EQ(LayoutMemory().left(image.size()), image);
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_TRUE(simulator->LayoutValid());
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.WriteLayout")));

    TKBLayout& read = *manager->CreateLayout();
    manager->ReadLayout(read);
    EXPECT_EQ(read.KeyboardID(), 1);
    EXPECT_EQ(ImageOf(read), image);
    // Index 11 is key number 12, so its press codes type 1 and then 2.
    EXPECT_EQ(read.Layers()->Items(0)->Keys()->Items(11)->PressCodes()->GetText(),
              QStringLiteral("+[ -[ +1 -1 +2 -2 +] -]"));
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_EQ(simulator->DataMode(), sdData);
}

// The layout memory is all zeros, which counts as no layout. The key count and version come from
// the keyboard's reports and are stored in the layout before its memory is judged, so they stay
// set after the error.
TEST_F(DeviceManagerTest, ReadingABlankKeyboardFailsAfterUpdatingTheLayout) {
    TKBLayout& layout = *manager->CreateLayout();
    EXPECT_EQ(ErrorOf([&] { manager->ReadLayout(layout); }),
              QStringLiteral("Keyboard has no layout"));
    EXPECT_EQ(layout.KeyCount(), 64);
    EXPECT_EQ(layout.ProgramVersion(), 0x0300);
}

TEST_F(DeviceManagerTest, ADamagedImageIsAnInvalidLayout) {
    // User data said to start far past the stored length.
    QByteArray image(128, '\x11');
    // Numbers are stored low byte first: 40, 0 is 40 and 60, 0 is 60. A two-byte value read from
    // the 0x11 filler is 4369, far past a length of 60.
    image[0] = 40;
    image[1] = 0;
    image[44] = 60; // length 60: the records the header points at are missing
    image[45] = 0;
    // The memory is no longer blank, so the error has to be about the format and not about a
    // missing layout.
    SetLayoutMemory(image);
    EXPECT_EQ(ErrorOf([&] { manager->ReadLayout(*manager->CreateLayout()); }),
              QStringLiteral("Invalid layout format"));
}

TEST_F(DeviceManagerTest, ALayoutLargerThanTheMemoryIsRefusedAndTheKeyboardGoesBack) {
    // Replaces the manager and the device too, so the layout below must be created after this
    // call.
    StartDevices(Kb64State(512));
    const QString error = ErrorOf([&] { manager->WriteLayout(TestLayout()); });
    // The layout's size stands between the two checked parts of the message and is left open, as
    // it depends on the generated image.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Layout size is more than keyboard memory.\r\n"
                                                "Layout size, bytes: ")))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral(".\r\nKeyboard memory size, bytes: 512")));
    // The size is compared before the first write, so the old memory content survives the refusal.
    EXPECT_EQ(Device().Count(0x9C), 0);
    EXPECT_EQ(simulator->AppMode(), smProgram);
}

TEST_F(DeviceManagerTest, AnInterruptedWriteLeavesNoLayoutAndAnotherWriteRestoresIt) {
    settings.SetBackupBeforeWrite(false);
    TKBLayout& layout = TestLayout();
    manager->WriteLayout(layout);
    const QByteArray written = LayoutMemory();

    // The tap runs before the request is passed on, so the write to 769 never lands. 769 is 1 + 6
    // * 128, the seventh block in the order that the odd-sized memory test lists, where 128 and 0
    // come last. The keyboard held a complete layout before, and a write broken off here must not
    // leave a mix of old and new that still reads as valid.
    Device().tap = [this](int, const QByteArray& payload) {
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 769)
            simulator->Unplug();
    };
    EXPECT_EQ(ErrorOf([&] { manager->WriteLayout(layout); }),
              QStringLiteral("Keyboard not connected"));
    // Without this the last WriteLayout would reach 769 and unplug the keyboard again.
    Device().tap = nullptr;
    simulator->PlugIn();
    // The clock is manual: the restart after plugging in takes simulated time that has to be
    // passed by hand.
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);

    EXPECT_EQ(ErrorOf([&] { manager->ReadLayout(*manager->CreateLayout()); }),
              QStringLiteral("Keyboard has no layout"));
    manager->WriteLayout(layout);
    EXPECT_EQ(LayoutMemory(), written);
}

TEST_F(DeviceManagerTest, ReadsMemoryAndFirmwareIntoFiles) {
    TSimState state = Kb64State(1024);
    // The cast wraps at 256, so the pattern 0 to 255 repeats four times over the 1024 bytes.
    for (int i = 0; i < 1024; ++i)
        state.LayoutMemory[i] = static_cast<char>(i);
    simulator->SetState(state);
    const QString memoryFile = dir.filePath(QStringLiteral("memory.bin"));
    manager->ReadMemoryFile(memoryFile);
    EXPECT_EQ(ReadAll(memoryFile), state.LayoutMemory);
    EXPECT_EQ(manager->FileName(), memoryFile);
    EXPECT_FALSE(manager->Busy());
    // The name outlives the operation; only the busy mark is cleared.
    EXPECT_EQ(manager->OperationName(), QStringLiteral("reading layout to file"));

    // The program answers the information command in its mode, so its memory size counts.
    const QString firmwareFile = dir.filePath(QStringLiteral("program.prg"));
    manager->ReadFirmwareFile(firmwareFile);
    EXPECT_EQ(ReadAll(firmwareFile), state.ProgramMemory.left(1024));
    EXPECT_EQ(simulator->DataMode(), sdData);
}

TEST_F(DeviceManagerTest, AFailedReadLeavesTheOldFileAlone) {
    const QString file = dir.filePath(QStringLiteral("memory.bin"));
    WriteTextFile(file, "old");
    Device().tap = [this](int exchange, const QByteArray&) {
        // The number is counted from 0 and from the creation of the device, so 40 is its 41st
        // exchange, in the middle of the read.
        if (exchange == 40)
            simulator->SetSilent(true);
    };
    EXPECT_EQ(ErrorOf([&] { manager->ReadMemoryFile(file); }),
              QStringLiteral("Keyboard not connected"));
    // The old content may be replaced only once the whole memory has been read.
    EXPECT_EQ(ReadAll(file), QByteArray("old"));
    EXPECT_FALSE(manager->Busy());

    simulator->SetSilent(false);
    Device().tap = [this](int exchange, const QByteArray&) {
        // The count was not reset after the failed read, so 90 includes that read's exchanges and
        // is reached during the second one.
        if (exchange == 90)
            progress.Stop();
    };
    const QString fresh = dir.filePath(QStringLiteral("fresh.bin"));
    // Stopping the progress ends the read with EAbort, a type of its own, so a caller can tell a
    // cancelled read from a failed one.
    EXPECT_THROW(manager->ReadMemoryFile(fresh), EAbort);
    EXPECT_FALSE(QFile::exists(fresh));
    // The pattern also catches a partial or temporary file whose name begins with the target's.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("fresh*")}, QDir::Files).size(), 0);
}

TEST_F(DeviceManagerTest, WritesAFirmwareFileAndStaysInTheLoader) {
    const QString file = dir.filePath(QStringLiteral("new.prg"));
    QByteArray program(3000, '\0');
    // 251 does not divide evenly into blocks of 128, so neighbouring blocks differ and a block
    // written to the wrong place would show.
    for (int i = 0; i < program.size(); ++i)
        program[i] = static_cast<char>(i % 251);
    WriteTextFile(file, program);
    manager->WriteFirmwareFile(file);
    EXPECT_EQ(ProgramMemory().left(program.size()), program);
    EXPECT_EQ(simulator->AppMode(), smLoader);
    EXPECT_EQ(simulator->DataMode(), sdProgram);
    EXPECT_FALSE(manager->Busy());

    const QString missing = dir.filePath(QStringLiteral("missing.prg"));
    EXPECT_EQ(ErrorOf([&] { manager->WriteFirmwareFile(missing); }),
              QStringLiteral("File %1 not found").arg(missing));
    EXPECT_FALSE(manager->Busy());
}

// Refused before anything is written: an empty file would report success and write nothing,
// a program larger than the program memory would be cut off after its first page was blanked.
TEST_F(DeviceManagerTest, RefusesEmptyFilesAndAProgramLargerThanTheProgramMemory) {
    const QByteArray program = ProgramMemory();
    const QByteArray layout = LayoutMemory();
    const QString file = dir.filePath(QStringLiteral("file.bin"));
    WriteTextFile(file, {});
    const QString empty = QStringLiteral("File %1 is empty: there is nothing to write").arg(file);
    EXPECT_EQ(ErrorOf([&] { manager->WriteFirmwareFile(file); }), empty);
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemoryFile(file); }), empty);
    // Both empty files were refused before the keyboard was switched out of its program.
    EXPECT_EQ(simulator->AppMode(), smProgram);

    // 16385 is one byte over the limit. 70000 does not fit in 16 bits: cut down it would be 4464
    // and seem to fit, so the size has to be compared and printed in full.
    for (const qsizetype size : {qsizetype(16385), qsizetype(70000)}) {
        WriteTextFile(file, QByteArray(size, '\x44'));
        EXPECT_EQ(ErrorOf([&] { manager->WriteFirmwareFile(file); }),
                  QStringLiteral("Firmware size is more than keyboard program memory.\r\n"
                                 "Firmware size, bytes: %1.\r\n"
                                 "Program memory size, bytes: 16384")
                      .arg(size));
    }
    EXPECT_EQ(ProgramMemory(), program);
    EXPECT_EQ(LayoutMemory(), layout);
    EXPECT_FALSE(manager->Busy());
}

TEST_F(DeviceManagerTest, AKeyboardWithoutAProgramTakesANewOne) {
    TSimState state = Kb64State();
    state.ProgramMemory.fill('\xFF');
    StartDevices(state);
    // With its program memory filled with 0xFF the keyboard has nothing to start and stays in the
    // loader, so reading a layout must fail with its own message.
    EXPECT_EQ(simulator->AppMode(), smLoader);
    EXPECT_EQ(ErrorOf([&] { manager->ReadLayout(*manager->CreateLayout()); }),
              QStringLiteral("Keyboard program is invalid or corrupted"));

    const QString file = dir.filePath(QStringLiteral("new.prg"));
    WriteTextFile(file, QByteArray(2048, '\x5A'));
    manager->WriteFirmwareFile(file);
    // The firmware write ends in the loader, so the new program has to be started explicitly. That
    // it starts shows that it now counts as valid.
    manager->Driver().SetMode(amProgram, dmData);
    EXPECT_EQ(simulator->AppMode(), smProgram);
}

TEST_F(DeviceManagerTest, WritesAMemoryFileThatFitsTheKeyboard) {
    settings.SetBackupBeforeWrite(false);
    const QString file = dir.filePath(QStringLiteral("memory.bin"));
    // These bytes are no layout: a memory file is written as it is. 700 is also no multiple of
    // 128, so the last block is only partly filled from the file.
    QByteArray image(700, '\x33');
    WriteTextFile(file, image);
    manager->WriteMemoryFile(file);
    EXPECT_EQ(LayoutMemory().left(700), image);
    EXPECT_EQ(simulator->AppMode(), smProgram);

    WriteTextFile(file, QByteArray(16385, '\x44'));
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemoryFile(file); }),
              QStringLiteral("Layout size is more than keyboard memory.\r\nLayout size, bytes: "
                             "16385.\r\nKeyboard memory size, bytes: 16384"));
    // 65537 exceeds the 16384 bytes of memory as well, yet it gets the other message: the fixed
    // limit is checked first.
    WriteTextFile(file, QByteArray(65537, '\x44'));
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemoryFile(file); }),
              QStringLiteral("Layout size cannot exceed 65 kB!"));
    // The refused files hold 0x44, so finding 0x33 here shows that neither of them reached the
    // memory.
    EXPECT_EQ(LayoutMemory().left(700), image);
    EXPECT_FALSE(manager->Busy());
}

// A loader that does not report its key count, and a default model of another size than the
// keyboard's: the image itself tells how many key slots its layer headers have.
TEST_F(DeviceManagerTest, ALoaderWithoutAKeyCountReadsTheImagesOwn) {
    TSimState state = Kb64State();
    state.LoaderInfo.KeyCount.reset();
    simulator->SetState(state);
    TKBLayout& layout = TestLayout();
    manager->WriteLayout(layout);
    // The loader gives no key count here, so the 64 has to come from elsewhere in the write.
    EXPECT_EQ(layout.KeyCount(), 64);
    const QByteArray image = ImageOf(layout);

    // New layouts start with this model, which the assertion below confirms. Taking its 120 keys
    // for the image would misread layer headers that have 64 slots.
    settings.SetKeyboardID(4); // 120 keys, two layers
    TKBLayout& read = *manager->CreateLayout();
    ASSERT_EQ(read.KeyboardID(), 4);
    manager->ReadLayout(read);
    EXPECT_EQ(read.KeyboardID(), 1);
    EXPECT_EQ(ImageOf(read), image);
}

// A memory whose size is no multiple of the page size: its last block, which starts inside the
// memory, goes out whole; the one past its end is not written.
TEST_F(DeviceManagerTest, TheLastPageStopsAtTheEndOfAnOddSizedMemory) {
    simulator->SetState(Kb64State(1000));
    QByteArray image(1000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i % 251 + 1);
    const QString file = dir.filePath(QStringLiteral("odd.bin"));
    WriteTextFile(file, image);
    Device().payloads.clear();
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemoryFile(file); }), QString());
    EXPECT_EQ(LayoutMemory(), image);
    const QList<int> writes = Device().WriteAddresses();
    // Blocks start at 1 and step by 128. 897 lies inside the 1000 bytes, while the next start,
    // 1025, does not. Addresses 128 and 0 follow at the very end, so the start of the memory is
    // completed last.
    ASSERT_EQ(writes, QList<int>({1, 129, 257, 385, 513, 641, 769, 897, 128, 0}));
    for (const QByteArray& payload : Device().payloads) {
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 897) {
            // One command byte and two address bytes come before the data. The 128 data bytes run
            // from 897 to 1024, past the end of the memory, and the block is still not shortened.
            EXPECT_EQ(payload.size(), 3 + 128);
        }
    }
}
