// write-layout and verify-layout over several simulated keyboards at once, and diff against a
// keyboard. The keyboards are sim:FILE ones; what a keyboard that fails midway does to the
// others is tested with the in-process simulator in the manager's tests.
#include "CliFixture.h"
#include "sim/SimState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

namespace {

// Gives the tests numbered simulated keyboards, each backed by its own state file: number 1 is
// kb1.json, addressed on the command line as "sim:" and that path. The tool runs as a command on
// those files, and Memory reads a file afresh to see what the command left in it. A number whose
// file was not prepared stands for a new keyboard, which is how the tests use 1, 2 and 5.
class BatchCliTest : public CliTest {
protected:
    QString Keyboard(int n) const { return Path(QStringLiteral("kb%1.json").arg(n)); }
    QString Device(int n) const { return QStringLiteral("sim:") + Keyboard(n); }
    QByteArray Memory(int n) const { return TSimStateFile::Load(Keyboard(n)).LayoutMemory; }

    // Keyboards 1 and 2 are new KB-64s; 3 has too little memory for the layout; 4 runs a
    // program older than 2.8.
    void MakeKeyboards() const {
        // The size is lowered in the program and loader information and in both memories alike, so
        // that what the keyboard reports matches what it holds.
        TSimState small = TSimState::Default();
        small.ProgramInfo.MemSize = small.LoaderInfo.MemSize = 512;
        small.LayoutMemory.resize(512);
        small.ProgramMemory.resize(512);
        TSimStateFile::Save(small, Keyboard(3));
        TSimState old = TSimState::Default();
        // Version 2.6 with the default memory, so that the version is the reason for a refusal and
        // not the size.
        old.ProgramInfo.MinorVersion = 6;
        old.ProgramInfo.MajorVersion = 2;
        TSimStateFile::Save(old, Keyboard(4));
    }

    QString TestLayout(const QString& name = QStringLiteral("test.xml")) const {
        const QString fileName = Path(name);
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. A
        // failure here is recorded, and the caller goes on with the file name.
        EXPECT_EQ(Cli({QStringLiteral("test-layout"), fileName, QStringLiteral("--model"),
                       QStringLiteral("1")})
                      .code,
                  0);
        return fileName;
    }

    // Repeats --device once for each number, in the order given. The tests rely on that order when
    // they match table rows to keyboards.
    TResult OnKeyboards(QStringList args, const QList<int>& keyboards) const {
        for (const int n : keyboards)
            args << QStringLiteral("--device") << Device(n);
        return Cli(args);
    }
};

} // namespace

// One run mixes two keyboards that can take the layout with two that must refuse it for different
// reasons. The refusals may neither stop the others nor change the memory of the refusing
// keyboards.
TEST_F(BatchCliTest, WritesEveryKeyboardAndTablesTheOnesThatFailed) {
    MakeKeyboards();
    const QString layout = TestLayout();
    const TResult r = OnKeyboards({QStringLiteral("write-layout"), layout}, {1, 2, 3, 4});
    // Two successes do not hide the two failures: the exit code of the whole run is 2.
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    // A heading and four rows. The fatal check comes first because the lines are then indexed up
    // to 4.
    ASSERT_GE(lines.size(), 5) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Device"))) << r.out.toStdString();
    for (int n = 1; n <= 4; ++n) {
        const QString& line = lines[n];
        EXPECT_TRUE(line.startsWith(Device(n))) << line.toStdString();
        // The model stands in the failed rows too, so a refusal still tells which keyboard it
        // concerns.
        EXPECT_TRUE(line.contains(QStringLiteral("  1 (KB-64"))) << line.toStdString();
    }
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("written and verified"))) << r.out.toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("written and verified"))) << r.out.toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("failed: Layout size is more than keyboard "
                                                 "memory.")))
        << r.out.toStdString();
    EXPECT_TRUE(lines[4].contains(QStringLiteral("failed: Keyboard firmware need to be updated.")))
        << r.out.toStdString();
    // The row shows the version that caused the refusal, as prepared in MakeKeyboards.
    EXPECT_TRUE(lines[4].contains(QStringLiteral(" 2.6 "))) << r.out.toStdString();

    // The healthy keyboards hold what the one-keyboard form writes, byte for byte.
    ASSERT_EQ(
        Cli({QStringLiteral("write-layout"), layout, QStringLiteral("--device"), Device(5)}).code,
        0);
    // Keyboard 5 was written alone and serves as the reference for the two written in the batch.
    EXPECT_EQ(Memory(1), Memory(5));
    EXPECT_EQ(Memory(2), Memory(5));
    // Both refusing keyboards still hold the zeros they started with, each over its own size: 512
    // bytes for 3 and the default size for 4.
    EXPECT_EQ(Memory(3), QByteArray(512, '\0'));
    EXPECT_EQ(Memory(4), QByteArray(TSimState::DefaultMemorySize, '\0'));
}

// Ctrl+C stops every keyboard's job; the table names each one interrupted, and a keyboard
// stopped before its first page keeps the layout it held.
TEST_F(BatchCliTest, AnInterruptStopsEveryKeyboardAndTheTableSaysSo) {
    const QString layout = TestLayout();
    // Gives the keyboards a layout first, so that there is something to keep when the second write
    // is interrupted.
    ASSERT_EQ(OnKeyboards({QStringLiteral("write-layout"), layout}, {1, 2, 3}).code, 0);
    const QList<QByteArray> before{Memory(1), Memory(2), Memory(3)};
    TKBLayout& other = Read(layout, 0);
    // The second layout has to differ in at least one key; with the same layout, the memory
    // comparison at the end would also pass after a completed write.
    other.Layers()->Items(0)->KeyByPos(1, 1)->PressCodes()->SetText(QStringLiteral("+Z -Z"));
    const QString otherFile = Path(QStringLiteral("other.xml"));
    Manager().SaveLayout(other, 0, otherFile);

    // The interrupt waits, blocked, until the tool listens for it; it then counts at once.
    QProcess process;
    // Runs in the child between fork and exec. The signal mask survives exec, so a SIGINT sent
    // early stays pending instead of ending the process before it has its own handling. Only the
    // child is affected; the test process keeps its mask.
    process.setChildProcessModifier([] {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &interrupt, nullptr);
    });
    process.setProcessEnvironment(Environment());
    // The command line is put together here and not through Cli, because the test needs the
    // running process to send it a signal.
    QStringList args{QStringLiteral("write-layout"), otherFile,
                     QStringLiteral("--data"),       QStringLiteral(TASTIX_SOURCE_DATA_DIR),
                     QStringLiteral("--settings"),   Path(QStringLiteral("tastix.ini"))};
    for (int n = 1; n <= 3; ++n)
        args << QStringLiteral("--device") << Device(n);
    process.start(QStringLiteral(TASTIX_CLI), args);
    // The process identifier used for the signal is valid only once the process has started.
    ASSERT_TRUE(process.waitForStarted());
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    // 130 is the shell convention for a command ended by SIGINT: 128 plus signal number 2.
    EXPECT_EQ(process.exitCode(), 130);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QStringList lines = Lines(out);
    ASSERT_GE(lines.size(), 4) << out.toStdString();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(lines[n].startsWith(Device(n))) << out.toStdString();
        EXPECT_TRUE(lines[n].endsWith(QStringLiteral("  interrupted"))) << out.toStdString();
        // Keyboards count from 1 and the list from 0, so keyboard 3 is compared with before[2].
        EXPECT_EQ(Memory(n), before[n - 1]) << n;
    }
}

// Covers the JSON table in three forms: a run with one failure, a run with --all, and a run on a
// single keyboard. Rows are found by index, so they must keep the order of the --device options.
TEST_F(BatchCliTest, JsonTablesForScripts) {
    MakeKeyboards();
    const TResult r = OnKeyboards({QStringLiteral("write-layout"), TestLayout(),
                                   QStringLiteral("--json"), QStringLiteral("--no-verify")},
                                  {1, 3});
    // Keyboard 3 is too small for the layout, and its failure sets the exit code although keyboard
    // 1 was written.
    EXPECT_EQ(r.code, 2);
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(rows[0][QStringLiteral("succeeded")].toBool());
    // With --no-verify the result says just "written", where a checked write says "written and
    // verified".
    EXPECT_EQ(rows[0][QStringLiteral("result")].toString(), QStringLiteral("written"));
    EXPECT_EQ(rows[0][QStringLiteral("model")].toInt(), 1);
    EXPECT_EQ(rows[0][QStringLiteral("program")].toString(), QStringLiteral("3.0"));
    EXPECT_FALSE(rows[1][QStringLiteral("succeeded")].toBool());
    EXPECT_TRUE(
        rows[1][QStringLiteral("result")].toString().startsWith(QStringLiteral("failed: ")));

    const TResult all = OnKeyboards({QStringLiteral("write-layout"), TestLayout(),
                                     QStringLiteral("--json"), QStringLiteral("--all")},
                                    {1, 2});
    EXPECT_EQ(all.code, 0) << all.err.toStdString();
    // No PS/2 node on a test machine: --all leaves it out.
    EXPECT_EQ(QJsonDocument::fromJson(all.out.toUtf8()).array().size(), 2) << all.out.toStdString();

    // --json gives one keyboard the table too, with the backup of what it overwrote.
    const TResult one =
        OnKeyboards({QStringLiteral("write-layout"), TestLayout(), QStringLiteral("--json")}, {2});
    EXPECT_EQ(one.code, 0) << one.err.toStdString();
    const QJsonArray oneRow = QJsonDocument::fromJson(one.out.toUtf8()).array();
    ASSERT_EQ(oneRow.size(), 1) << one.out.toStdString();
    EXPECT_EQ(oneRow[0][QStringLiteral("device")].toString(), Device(2));
    EXPECT_TRUE(QFile::exists(oneRow[0][QStringLiteral("backup")].toString()))
        << one.out.toStdString();
}

// Checks info over several keyboards in both output forms, and then its JSON output for a device
// that does not exist.
TEST_F(BatchCliTest, ReportsOfSeveralKeyboardsAsTextAndJson) {
    MakeKeyboards();
    const TResult json = OnKeyboards({QStringLiteral("info"), QStringLiteral("--json")}, {1, 4});
    // Keyboard 4 refuses a layout because of its old program, but it can still be read, so the run
    // succeeds.
    EXPECT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2) << json.out.toStdString();
    EXPECT_EQ(rows[0][QStringLiteral("device")].toString(), Device(1));
    const QJsonObject report = rows[0][QStringLiteral("report")].toObject();
    EXPECT_EQ(report[QStringLiteral("Program version")].toString(), QStringLiteral("3.0"));
    EXPECT_EQ(report[QStringLiteral("Keys number")].toString(), QStringLiteral("64"));
    EXPECT_EQ(rows[1][QStringLiteral("program")].toString(), QStringLiteral("2.6"));

    // The text form: the table, then each keyboard's report as the one-keyboard form prints it.
    const TResult text = OnKeyboards({QStringLiteral("info")}, {1, 2});
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    const TResult single = OnKeyboards({QStringLiteral("info")}, {2});
    // Keyboard 2 comes last in the batch, so its report must close the output exactly as it looks
    // when printed alone.
    EXPECT_TRUE(text.out.endsWith(single.out)) << text.out.toStdString();

    const TResult missing = Cli({QStringLiteral("info"), QStringLiteral("--json"),
                                 QStringLiteral("--device"), QStringLiteral("/dev/nothing0")});
    EXPECT_EQ(missing.code, 2);
    // With --json the output has to be either empty or an array, so that a script does not meet
    // plain text where it expects JSON.
    EXPECT_TRUE(missing.out.isEmpty() || QJsonDocument::fromJson(missing.out.toUtf8()).isArray())
        << missing.out.toStdString();
}

// Goes through the three exit codes of verify-layout: 0 when all match, 1 when a layout differs
// and 2 when a keyboard cannot be checked. The second half compares the same keyboard and files
// through diff.
TEST_F(BatchCliTest, VerifiesKeyboardsAgainstAFileAsLayouts) {
    const QString layout = TestLayout();
    ASSERT_EQ(OnKeyboards({QStringLiteral("write-layout"), layout}, {1, 2}).code, 0);
    // The same layout as a binary image compares equal: what the image lacks is not asked for.
    const QString image = Path(QStringLiteral("test.bin"));
    ASSERT_EQ(Cli({QStringLiteral("convert"), layout, image}).code, 0);
    for (const QString& file : {layout, image}) {
        const TResult r = OnKeyboards({QStringLiteral("verify-layout"), file}, {1, 2});
        EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        // Counts one match for each keyboard; the leading blanks and the line end tie the word to
        // the end of a table row.
        EXPECT_EQ(r.out.count(QStringLiteral("  matches\n")), 2) << r.out.toStdString();
    }

    // Keyboard 2 gets another layout: one key changed.
    TKBLayout& other = Read(layout, 0);
    other.Layers()->Items(0)->KeyByPos(1, 1)->PressCodes()->SetText(QStringLiteral("+Z -Z"));
    const QString otherFile = Path(QStringLiteral("other.xml"));
    Manager().SaveLayout(other, 0, otherFile);
    // Only keyboard 2 is rewritten. Keyboard 1 keeps the first layout, which the comparisons below
    // depend on.
    ASSERT_EQ(OnKeyboards({QStringLiteral("write-layout"), otherFile}, {2}).code, 0);

    TResult r = OnKeyboards({QStringLiteral("verify-layout"), layout}, {1, 2});
    // One matching and one differing keyboard give 1, the code for a difference.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("differs (1 differences)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("  Layer 1, Button (1, 1): press codes")))
        << r.out.toStdString();

    // A keyboard without a layout cannot be checked.
    r = OnKeyboards({QStringLiteral("verify-layout"), layout}, {1, 3});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.contains(QStringLiteral("failed: Keyboard has no layout")))
        << r.out.toStdString();

    // diff takes a keyboard as either side.
    r = Cli({QStringLiteral("diff"), QStringLiteral("device:") + Device(1), layout});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // The sides are swapped and the changed file comes first, so its "+Z -Z" must stand to the
    // left of the arrow.
    r = Cli({QStringLiteral("diff"), otherFile, QStringLiteral("device:") + Device(1)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.out).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("Layer 1, Button (1, 1): press codes \"+Z -Z\" -> ")))
        << r.out.toStdString();
}

// "diff FILE --device D": the file against what the keyboard holds, one line per field.
TEST_F(BatchCliTest, DiffComparesAFileWithTheKeyboardOfDevice) {
    const QString layout = TestLayout();
    ASSERT_EQ(OnKeyboards({QStringLiteral("write-layout"), layout}, {1}).code, 0);
    TResult r = Cli({QStringLiteral("diff"), layout, QStringLiteral("--device"), Device(1)});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("No differences\n"));

    TKBLayout& other = Read(layout, 0);
    // Items counts layers from 0 and the messages from 1, so Items(1) is reported as Layer 2. The
    // key position reads the same in both.
    TKey& key = *other.Layers()->Items(1)->KeyByPos(2, 1);
    key.PressCodes()->SetText(QStringLiteral("+Z -Z"));
    // A second changed field on the same key, to show that each field gets a line of its own: two
    // lines for one button.
    key.SetRepeatKey(!key.RepeatKey());
    const QString otherFile = Path(QStringLiteral("other.xml"));
    Manager().SaveLayout(other, 0, otherFile);
    // The option stands before the command name here and after the file above; both orders must be
    // accepted.
    r = Cli({QStringLiteral("--device"), Device(1), QStringLiteral("diff"), otherFile});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Layer 2, Button (2, 1): ")))
        << r.out.toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Layer 2, Button (2, 1): ")))
        << r.out.toStdString();

    // One file and a keyboard, never two files and a keyboard.
    r = Cli({QStringLiteral("diff"), layout, otherFile, QStringLiteral("--device"), Device(1)});
    // A wrong combination of arguments gives 2, apart from the 1 that means a difference was
    // found.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--device"))) << r.err.toStdString();
}

// A key lock with more or fewer positions than the model: the keyboard gets the model's
// count, and the verify after the write and verify-layout agree on what it holds.
TEST_F(BatchCliTest, KeyLockCountsOtherThanTheModelsVerifyAsWritten) {
    TKBLayout& layout = Read(TestLayout(), 0); // KB-64: six positions
    layout.Layers()->Items(0)->KeyLock()->SetCount(8);
    // Index 7 is the eighth position, beyond the model's six. Its switch gives the surplus
    // position content of its own.
    layout.Layers()->Items(0)->KeyLock()->Items(7)->SetLockEnabled(true);
    layout.Layers()->Items(3)->KeyLock()->SetCount(4);
    const QString file = Path(QStringLiteral("positions.xml"));
    Manager().SaveLayout(layout, 0, file);

    const TResult check = Cli({QStringLiteral("check"), file});
    // The mismatched counts are findings, so check ends with 1 although the file itself can be
    // read.
    EXPECT_EQ(check.code, 1);
    // Only the first two lines are compared, so findings printed after them do not affect the
    // test.
    EXPECT_EQ(Lines(check.out).mid(0, 2),
              (QStringList{QStringLiteral("Layer 1. Keylock: position count 8 differs from the "
                                          "keyboard model's 6"),
                           QStringLiteral("Layer 4. Keylock: position count 4 differs from the "
                                          "keyboard model's 6")}));

    const TResult written =
        OnKeyboards({QStringLiteral("write-layout"), file, QStringLiteral("--force")}, {1, 2});
    EXPECT_EQ(written.code, 0) << written.out.toStdString() << written.err.toStdString();
    // The check that follows each write must already accept the model's six positions in place of
    // 8 and 4.
    EXPECT_EQ(written.out.count(QStringLiteral("written and verified")), 2)
        << written.out.toStdString();
    // A separate run has to come to the same verdict from the file, which still holds the counts 8
    // and 4.
    const TResult verified = OnKeyboards({QStringLiteral("verify-layout"), file}, {1, 2});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
    EXPECT_EQ(verified.out.count(QStringLiteral("  matches\n")), 2) << verified.out.toStdString();
}
