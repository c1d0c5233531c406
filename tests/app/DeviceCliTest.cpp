// The device commands against the simulated keyboard of --device sim:FILE, each run a new
// process that finds the keyboard as the one before left it.
#include "CliFixture.h"
#include "sim/SimState.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>

namespace {

// An ASSERT macro leaves only the function it stands in, so a file that cannot be opened marks the
// test failed while the calling test runs on. Truncate drops the old contents, so a file name can
// be used again for a shorter file. The QFile closes on return, which puts the bytes on disk
// before the next tool run reads them.
void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file. The tests therefore
// check the tool's exit code before they compare what two files hold.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tests and the tool share nothing but files: a test may prepare the keyboard's state file,
// runs the tool on it and loads the file again to see what changed.
class DeviceCliTest : public CliTest {
protected:
    QString Keyboard() const { return Path(QStringLiteral("keyboard.json")); }
    // Each run given this name works on the file that KeyboardState() loads, which is how a write
    // in one process is seen by the next process and by the test.
    QString Device() const { return QStringLiteral("sim:") + Keyboard(); }

    TResult OnKeyboard(QStringList args) const {
        // The list is taken by value, so the caller's arguments stay as they were. The device
        // option lands behind the command and its own arguments;
        // DeviceOptionsMayComeBeforeTheCommand covers the other order.
        return Cli(args << QStringLiteral("--device") << Device());
    }

    // Loads the file anew at each call, so it shows what the last finished run left. A test that
    // needs the state from before a run has to keep a copy.
    TSimState KeyboardState() const { return TSimStateFile::Load(Keyboard()); }

    // The test layout of KB-64: every key types its number.
    QString TestLayout() const {
        const QString fileName = Path(QStringLiteral("test.xml"));
        // EXPECT and not ASSERT, because an ASSERT macro cannot be used in a function that returns
        // a value. After a failure the name is still returned, and the command that reads the file
        // runs into the same trouble.
        EXPECT_EQ(Cli({QStringLiteral("test-layout"), fileName, QStringLiteral("--model"),
                       QStringLiteral("1")})
                      .code,
                  0);
        return fileName;
    }

    // Kept layouts and kept programs go to this same directory, so a test that counts programs
    // filters by *.prg.
    QString BackupDir() const { return Path(QStringLiteral("state/tastix/Backups")); }
};

} // namespace

TEST_F(DeviceCliTest, ALayoutWrittenInOneRunReadsBackInTheNext) {
    const QString layout = TestLayout();
    TResult r = OnKeyboard({QStringLiteral("write-layout"), layout});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Nothing to keep from a new keyboard; the progress bar is for terminals only.
    EXPECT_EQ(r.out, QString());
    // The bar is drawn between square brackets, so a single '[' in the error output would give it
    // away.
    EXPECT_FALSE(r.err.contains(QLatin1Char('[')));
    EXPECT_TRUE(QFileInfo::exists(Keyboard()));

    const QString back = Path(QStringLiteral("back.xml"));
    r = OnKeyboard({QStringLiteral("read-layout"), back});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The bytes must match, not just the keys: the layout goes from XML into the keyboard's image
    // and back to XML without a change.
    EXPECT_EQ(ReadAll(back), ReadAll(layout));

    // Writing again keeps what the keyboard held.
    r = OnKeyboard({QStringLiteral("write-layout"), layout});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Two writes have run by now, but only the second found a layout to keep, so there is one file
    // and its name can be taken as the first entry.
    const QStringList backups = QDir(BackupDir()).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(r.out,
              QStringLiteral("Previous layout kept in %1/%2\n").arg(BackupDir(), backups.first()));
    const QByteArray kept = ReadAll(QDir(BackupDir()).filePath(backups.first()));
    // The backup may be shorter than the keyboard's memory, so only that many leading bytes are
    // compared. Comparing with the memory after the second write works because both writes put the
    // same layout there.
    EXPECT_EQ(KeyboardState().LayoutMemory.left(kept.size()), kept);

    // The keyboard does hold a layout now, so the empty output comes from the option and not from
    // a lack of anything to keep.
    r = OnKeyboard({QStringLiteral("write-layout"), layout, QStringLiteral("--no-backup")});
    EXPECT_EQ(r.out, QString());
}

TEST_F(DeviceCliTest, DeviceListAndReport) {
    TResult r = OnKeyboard({QStringLiteral("devices")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1. PS/2 keyboard by Morvena\n2. Virtual keyboard\n"));

    r = OnKeyboard({QStringLiteral("info")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString rule(50, QLatin1Char('-'));
    // The whole text is compared, so spacing and order of the lines count too. The closing remark
    // about the layout belongs to a keyboard on which no layout has been written yet.
    EXPECT_EQ(r.out, rule + QStringLiteral("\n Device info\n") + rule +
                         QStringLiteral("\n Program version            : 3.0\n"
                                        " Loader version             : 2.6\n"
                                        " Memory size, bytes         : 32768\n"
                                        " Device type                : 1\n"
                                        " Layers number              : 4\n"
                                        " MSR tracks                 : 1,2,3\n"
                                        " Keys number                : 64\n"
                                        " Keylock positions number   : 6\n"
                                        " Shortings on the plate     : no\n"
                                        "\n"
                                        " Layout is corrupted or layout version mismatch\n") +
                         rule + QLatin1Char('\n'));

    r = OnKeyboard({QStringLiteral("info"), QStringLiteral("--loader")});
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Keyboard mode              : Loader\n")));

    // The keyboard of the list's second line is the same one.
    r = Cli({QStringLiteral("info"), QStringLiteral("--device"), QStringLiteral("2")});
    // This run names no simulated keyboard, so the 2 is looked up in a list with a single entry. A
    // number beyond the list is an error with exit code 2, not a fall back to the first keyboard.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: There is no keyboard number 2: the device list "
                                    "has 1 (see \"tastix-cli devices\")\n"));
}

TEST_F(DeviceCliTest, DeviceOptionsMayComeBeforeTheCommand) {
    const TResult after = OnKeyboard({QStringLiteral("info")});
    ASSERT_EQ(after.code, 0) << after.err.toStdString();
    // The value after --device must not be taken for the command, although it is the first
    // argument without dashes. The equal output below shows that "info" was found behind both
    // options.
    const TResult before = Cli(
        {QStringLiteral("--device"), Device(), QStringLiteral("--quiet"), QStringLiteral("info")});
    EXPECT_EQ(before.code, 0) << before.err.toStdString();
    EXPECT_EQ(before.out, after.out);

    // A command that talks to no keyboard still refuses them.
    const TResult models = Cli({QStringLiteral("--device"), Device(), QStringLiteral("models")});
    // Options placed in front are still checked against the command that follows them, so the
    // error is the one for an option that is unknown.
    EXPECT_EQ(models.code, 2);
    EXPECT_EQ(models.err, QStringLiteral("tastix-cli: Unknown option 'device'.\n"));
}

TEST_F(DeviceCliTest, MemoryAndFirmwareFilesRoundTrip) {
    const QString image = Path(QStringLiteral("image.bin"));
    QByteArray bytes(1000, '\0');
    // The values run from 1 to 200 and start over: byte 0 is 1, byte 199 is 200, byte 200 is 1
    // again. None is zero, so bytes that were not written stand out from blank memory.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 200 + 1);
    WriteFile(image, bytes);
    TResult r = OnKeyboard({QStringLiteral("write-memory"), image});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString memory = Path(QStringLiteral("memory.bin"));
    r = OnKeyboard({QStringLiteral("read-memory"), memory});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // read-memory gives back the whole memory, not just the 1000 bytes written, so the contents
    // are compared over that first part only.
    EXPECT_EQ(ReadAll(memory).size(), 32768);
    EXPECT_EQ(ReadAll(memory).left(1000), bytes);

    const QString program = Path(QStringLiteral("program.prg"));
    // The same plain bytes serve as a program: the write succeeds although they were not built by
    // TSimState::ProgramImage().
    WriteFile(program, bytes);
    r = OnKeyboard({QStringLiteral("write-firmware"), program});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString()); // no complaint about an option the command does not have
    const QString firmware = Path(QStringLiteral("firmware.prg"));
    r = OnKeyboard({QStringLiteral("read-firmware"), firmware});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadAll(firmware).left(1000), bytes);
    EXPECT_EQ(OnKeyboard({QStringLiteral("mode"), QStringLiteral("program")}).code, 0);

    // Two limits are tried in turn. 65537 bytes is one more than 64 KiB and meets the general
    // limit; 40000 bytes passes that one and is refused against the 32768 bytes this keyboard has.
    WriteFile(image, QByteArray(65537, '\x01'));
    r = OnKeyboard({QStringLiteral("write-memory"), image});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: Layout size cannot exceed 65 kB!\n"));
    WriteFile(image, QByteArray(40000, '\x01'));
    r = OnKeyboard({QStringLiteral("write-memory"), image});
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: Layout size is more than keyboard memory.\n"
                                    "Layout size, bytes: 40000.\n"
                                    "Keyboard memory size, bytes: 32768\n"));
    // Neither refused image reached the keyboard. Had one been written, even the second byte would
    // be 1 instead of the 2 of the first image.
    EXPECT_EQ(KeyboardState().LayoutMemory.left(1000), bytes);
}

TEST_F(DeviceCliTest, WriteFirmwareKeepsTheOldProgramAndConvertsTheLayoutOnRequest) {
    // The state is saved before the tool runs at all, so the first run finds this 2.8 keyboard and
    // does not start from a new one.
    TSimState state = TSimState::Default();
    state.ProgramInfo.MajorVersion = 2;
    state.ProgramInfo.MinorVersion = 8;
    // The version stands both in ProgramInfo and in the program image, and the two are set alike.
    // Passing the present size keeps the program memory as long as it was.
    state.ProgramMemory = TSimState::ProgramImage(2, 8, state.ProgramMemory.size());
    TSimStateFile::Save(state, Keyboard());
    // 2.8 is the oldest program that takes a layout without --force, so this write needs no extra
    // option.
    ASSERT_EQ(OnKeyboard({QStringLiteral("write-layout"), TestLayout()}).code, 0);
    // What the keyboard holds: a 2.8 image has no scroll wheel.
    const QString before = Path(QStringLiteral("before.xml"));
    // This file, and not the test layout, is the measure for the conversion below: whatever the
    // 2.8 image dropped was gone before the program was replaced.
    ASSERT_EQ(OnKeyboard({QStringLiteral("read-layout"), before}).code, 0);
    const QString program = Path(QStringLiteral("program30.prg"));
    WriteFile(program, TSimState::ProgramImage(3, 0, 2000));

    TResult r = OnKeyboard({QStringLiteral("write-firmware"), program});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList kept = QDir(BackupDir()).entryList({QStringLiteral("*.prg")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The state variable still holds the program from before the run, and the backup must equal
    // that memory in full, not only the part the new 2000-byte program covers.
    EXPECT_EQ(ReadAll(QDir(BackupDir()).filePath(kept.first())), state.ProgramMemory);
    EXPECT_EQ(r.out,
              QStringLiteral("Previous program kept in %1/%2\nKeyboard program 3.0 running\n")
                  .arg(BackupDir(), kept.first()));
    // The layout left in the old image is a warning and not an error: the program was written and
    // the exit code is 0.
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: warning: the keyboard's layout is in the 2.8 "
                                    "image, which program 3.0 does not read: --convert-layout "
                                    "rewrites it, or write the layout anew\n"));

    // The keyboard runs 3.0 already, but its layout is still in the 2.8 image, so writing the same
    // program again gives --convert-layout something to do.
    r = OnKeyboard({QStringLiteral("write-firmware"), program, QStringLiteral("--no-backup"),
                    QStringLiteral("--convert-layout")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("Keyboard program 3.0 running\nLayout rewritten in the 3.0 image and "
                             "verified\n"));
    // Still the one file from the first write: --no-backup added none.
    EXPECT_EQ(QDir(BackupDir()).entryList({QStringLiteral("*.prg")}, QDir::Files).size(), 1);
    const QString back = Path(QStringLiteral("back.xml"));
    ASSERT_EQ(OnKeyboard({QStringLiteral("read-layout"), back}).code, 0);
    // The same keys; the layout version is the image's.
    const auto keys = [](const QByteArray& xml) {
        // Cuts off all that stands before the layers, where the layout version differs between the
        // two files: 2.8 in the first and 3.0 in the second.
        return xml.mid(xml.indexOf("<Layers>"));
    };
    EXPECT_EQ(keys(ReadAll(back)), keys(ReadAll(before)));
}

TEST_F(DeviceCliTest, RefusesEmptyFilesAndFirmwareLargerThanTheProgramMemory) {
    // This run comes first so that the keyboard has a state file before KeyboardState() loads the
    // program to compare with at the end.
    ASSERT_EQ(OnKeyboard({QStringLiteral("mode"), QStringLiteral("program")}).code, 0);
    const QByteArray program = KeyboardState().ProgramMemory;
    const QString file = Path(QStringLiteral("file.bin"));
    WriteFile(file, {});
    // Both commands refuse an empty file with the same words and name the file. Nothing of this
    // depends on --force, which is not offered in the message.
    for (const QString& command :
         {QStringLiteral("write-firmware"), QStringLiteral("write-memory")}) {
        const TResult r = OnKeyboard({command, file});
        EXPECT_EQ(r.code, 2) << command.toStdString();
        EXPECT_EQ(r.err, QStringLiteral("tastix-cli: File %1 is empty: there is nothing to "
                                        "write\n")
                             .arg(file));
    }
    // The same size that write-memory turns down by its general limit is measured here against the
    // keyboard's program memory, so the message gives both sizes.
    WriteFile(file, QByteArray(65537, '\x01'));
    const TResult r = OnKeyboard({QStringLiteral("write-firmware"), file});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: Firmware size is more than keyboard program "
                                    "memory.\nFirmware size, bytes: 65537.\nProgram memory "
                                    "size, bytes: 32768\n"));
    EXPECT_EQ(KeyboardState().ProgramMemory, program);
}

TEST_F(DeviceCliTest, RefusesInvalidLayoutsAndOldProgramsUnlessForced) {
    const QString sample = WriteSampleLayout(); // a press never released
    TResult r = OnKeyboard({QStringLiteral("write-layout"), sample});
    EXPECT_EQ(r.code, 2);
    // Only the start and the end of the error output are fixed: warnings about the layout come
    // first, and their number and wording may change without breaking this test.
    EXPECT_TRUE(
        r.err.endsWith(QStringLiteral("tastix-cli: Layout has invalid scancode "
                                      "sequence.\n--force writes the layout all the same.\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tastix-cli: warning: ")));
    // A new keyboard's layout memory is all zeros, so this shows that the refusal came before the
    // first byte was written.
    EXPECT_EQ(KeyboardState().LayoutMemory, QByteArray(32768, '\0'));

    // 2.7 is one step below the 2.8 that layouts need. Only the reported version changes; the
    // layout memory stays blank for the check at the end.
    TSimState old = KeyboardState();
    old.ProgramInfo.MajorVersion = 2;
    old.ProgramInfo.MinorVersion = 7;
    TSimStateFile::Save(old, Keyboard());
    // The test layout has no scancode errors, so the old program is the one reason left to refuse
    // it.
    r = OnKeyboard({QStringLiteral("write-layout"), TestLayout()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: Keyboard firmware need to be updated. The "
                                    "keyboard runs program 2.7; layouts need 2.8 or newer.\n"
                                    "\"tastix-cli write-firmware\" updates the program.\n"
                                    "--force writes the layout all the same.\n"));
    // One --force overrides both reasons at once: the sample layout has a bad sequence, and the
    // keyboard still runs 2.7.
    r = OnKeyboard({QStringLiteral("write-layout"), sample, QStringLiteral("--force")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(KeyboardState().LayoutMemory, QByteArray(32768, '\0'));
}

TEST_F(DeviceCliTest, RefusesALayoutForAnotherModelUnlessForced) {
    // The keyboard gets a layout first, so the comparison after the refusal is made against real
    // contents and not against blank memory.
    ASSERT_EQ(OnKeyboard({QStringLiteral("write-layout"), TestLayout()}).code, 0);
    TSimState kb64 = KeyboardState();
    kb64.ProgramInfo.Model = 1;
    kb64.ProgramInfo.KeyCount = 64;
    TSimStateFile::Save(kb64, Keyboard());
    const QString kb128 = Path(QStringLiteral("kb128.xml"));
    ASSERT_EQ(
        Cli({QStringLiteral("test-layout"), kb128, QStringLiteral("--model"), QStringLiteral("5")})
            .code,
        0);
    TResult r = OnKeyboard({QStringLiteral("write-layout"), kb128});
    EXPECT_EQ(r.code, 2);
    // The message names both sides, type 5 with 128 keys against type 1 with 64, and what forcing
    // would cost: the keys beyond 64.
    EXPECT_EQ(r.err, QStringLiteral("tastix-cli: The layout is for KB-128 (type 5, 128 keys); the "
                                    "keyboard reports type 1 with 64 keys: keys beyond 64 are not "
                                    "written.\n--force writes the layout all the same.\n"));
    EXPECT_EQ(KeyboardState().LayoutMemory, kb64.LayoutMemory);
    r = OnKeyboard({QStringLiteral("write-layout"), kb128, QStringLiteral("--force")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(KeyboardState().LayoutMemory, kb64.LayoutMemory);
}

TEST_F(DeviceCliTest, A64KibKeyboardTakesAndGivesBackAWholeMemoryImage) {
    // A 64 KiB keyboard reports 65535 bytes of memory.
    ASSERT_EQ(OnKeyboard({QStringLiteral("devices")}).code, 0);
    TSimState state = KeyboardState();
    // The program and the loader each report a memory size, and both are set so that the keyboard
    // gives the same answer in either mode.
    state.ProgramInfo.MemSize = state.LoaderInfo.MemSize = 65535;
    state.LayoutMemory = QByteArray(65536, '\0');
    // Resizing with a fill byte keeps the program that is there and adds zeros behind it.
    state.ProgramMemory.resize(65536, '\0');
    TSimStateFile::Save(state, Keyboard());
    // 65408 is 65536 less 128, so the image nearly fills the memory and goes far beyond the 32768
    // bytes of a default keyboard.
    QByteArray image(65408, '\0');
    // The pattern repeats every 251 bytes, which does not fit into blocks of a power of two: byte
    // 256 is 6, not 1 as byte 0 is. A block written or read at the wrong place therefore shows up.
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i % 251 + 1);
    const QString in = Path(QStringLiteral("in.bin"));
    WriteFile(in, image);
    TResult r = OnKeyboard({QStringLiteral("write-memory"), in});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString out = Path(QStringLiteral("out.bin"));
    r = OnKeyboard({QStringLiteral("read-memory"), out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray back = ReadAll(out);
    // The file has all 65536 bytes, one more than the size the keyboard reports.
    EXPECT_EQ(back.size(), 65536);
    EXPECT_EQ(back.left(image.size()), image);
}

TEST_F(DeviceCliTest, PlaysAndReportsBadMelodies) {
    EXPECT_EQ(OnKeyboard({QStringLiteral("play"), QStringLiteral("C1;10;5")}).code, 0);
    // 85 * 3 makes 255 letters, and nothing in them has the form of the note played above.
    const TResult r = OnKeyboard({QStringLiteral("play"), QString(85 * 3, QLatin1Char('x'))});
    EXPECT_EQ(r.code, 2);
}

TEST_F(DeviceCliTest, AnInterruptCancelsTheJobBeforeItWritesAndExits130) {
    const QString layout = TestLayout();
    // The layout written here differs from the sample layout the interrupted run is given, so a
    // write that went through would show in the memory.
    ASSERT_EQ(OnKeyboard({QStringLiteral("write-layout"), layout}).code, 0);
    const QByteArray before = KeyboardState().LayoutMemory;

    // The interrupt waits, blocked, until the tool listens for it; it then counts at once.
    QProcess process;
    // The modifier runs in the child between fork and exec, and a blocked signal stays blocked
    // across exec. Without it, an early SIGINT would end the tool by the signal's default action,
    // before any handler of its own was in place. Only calls that are allowed after a fork, such
    // as these, may stand here.
    process.setChildProcessModifier([] {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &interrupt, nullptr);
    });
    process.setProcessEnvironment(Environment());
    // Started by hand because the test needs the process id while the tool is still running; the
    // data and settings options are therefore spelled out here.
    process.start(QStringLiteral(TASTIX_CLI),
                  {QStringLiteral("write-layout"), WriteSampleLayout(), QStringLiteral("--force"),
                   QStringLiteral("--device"), Device(), QStringLiteral("--data"),
                   QStringLiteral(TASTIX_SOURCE_DATA_DIR), QStringLiteral("--settings"),
                   Path(QStringLiteral("tastix.ini"))});
    // This wait must come before the kill: until the process has started its id is 0, and kill(0,
    // ...) would signal the test's own process group. ASSERT ends the test in that case.
    ASSERT_TRUE(process.waitForStarted());
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    // The tool must end by itself and not be killed by the signal. 130 is the shell's convention
    // for an interrupt: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .endsWith(QStringLiteral("\ntastix-cli: Operation aborted\n")));
    // Stopped before its first page: the keyboard still holds its layout, and runs it.
    EXPECT_EQ(KeyboardState().LayoutMemory, before);
}

TEST_F(DeviceCliTest, DrawsAProgressBarOnATerminalOnly) {
    // script(1) gives the tool a terminal for its output.
    const auto onTerminal = [this](const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        // script hands the command to a shell as one string, so the arguments joined here must
        // contain no spaces or other characters the shell would interpret.
        QStringList command{QStringLiteral(TASTIX_CLI)};
        command << args << QStringLiteral("--device") << Device() << QStringLiteral("--data")
                << QStringLiteral(TASTIX_SOURCE_DATA_DIR) << QStringLiteral("--settings")
                << Path(QStringLiteral("tastix.ini"));
        // -q drops script's own messages, -e passes on the exit code of the command, which is
        // checked below, and -c names the command. The recording goes to /dev/null.
        process.start(
            QStringLiteral("script"),
            {QStringLiteral("-qec"), command.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        // A terminal does not keep the two output streams apart, so what the tool writes to either
        // of them arrives here.
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString memory = Path(QStringLiteral("memory.bin"));
    const QString shown = onTerminal({QStringLiteral("read-memory"), memory});
    // The carriage return takes the bar back to the start of its line for redrawing. Only the
    // finished bar is looked for, since the steps on the way there may vary.
    EXPECT_TRUE(shown.contains(QStringLiteral("\rReading memory [########################] "
                                              "100% 32768/32768 bytes")))
        << shown.toStdString();
    // The tool has a terminal here too, so it is --quiet that suppresses the bar.
    EXPECT_FALSE(onTerminal({QStringLiteral("read-memory"), memory, QStringLiteral("--quiet")})
                     .contains(QStringLiteral("Reading memory")));
}
