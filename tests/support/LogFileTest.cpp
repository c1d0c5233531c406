/*
 * Checks the log from the format of a single line up to several threads writing at once. The
 * fixture gives TLogFile a clock that returns now_, so a test sets the date and with it the daily
 * file a line goes to. Lines take two paths, to the file when the log is enabled and to the
 * listener in either case, and the tests compare both. Files are read back from the temporary
 * folder while the log may still have them open.
 */
#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString ReadText(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The clock reads now_ on each call, so assigning to now_ moves the log's time. dir_ and now_ are
// declared before log_, which is built from the path of the one and a clock on the other.
class LogFileTest : public testing::Test {
protected:
    LogFileTest()
        : now_(QDate(2024, 3, 5), QTime(7, 8, 9, 12)),
          log_(dir_.filePath(QStringLiteral("state/tastix/Logs")), [this] { return now_; }) {
        log_.SetOnLog([this](const QString& text) {
            // Needed because the test with several writers makes the log call this from its worker
            // threads.
            std::lock_guard lock(mutex_);
            heard_.append(text);
        });
    }

    // Returns a copy made under the lock, so the caller can go through it while lines still
    // arrive.
    QStringList Heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }

    QString LogDir() const { return dir_.filePath(QStringLiteral("state/tastix/Logs")); }
    QString DayFile(const char* date) const {
        return LogDir() + QStringLiteral("/tastix_") + QLatin1String(date) + QStringLiteral(".log");
    }

    QTemporaryDir dir_;
    QDateTime now_;
    TLogFile log_;
    std::mutex mutex_;
    QStringList heard_;
};

TEST(LogFileFormat, LineHasStampPaddedThreadAndCrLf) {
    const QDateTime time(QDate(2024, 3, 5), QTime(7, 8, 9, 12));
    EXPECT_EQ(TLogFile::FormatLine(time, 1234, QStringLiteral("hello")),
              QStringLiteral("[05.03.2024 07:08:09.012 ] [00001234] hello\r\n"));
    // Eight digits are the least width, not a limit: a longer thread number is written in full.
    EXPECT_EQ(TLogFile::FormatLine(time, 123456789, QString()),
              QStringLiteral("[05.03.2024 07:08:09.012 ] [123456789] \r\n"));
}

// A control character becomes its two-digit hexadecimal code in its own pair of quotes, so "\r\n"
// gives two groups side by side. A blank and characters outside ASCII stay as they are.
TEST(LogFileFormat, ControlCharactersAreEscaped) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a'#$0a'b")},
        {QStringLiteral("\r\n"), QStringLiteral("'#$0d''#$0a'")},
        {QStringLiteral("\t\x1f "), QStringLiteral("'#$09''#$1f' ")},
        {QString(QChar(0)), QStringLiteral("'#$00'")},
        {QStringLiteral("ä ~"), QStringLiteral("ä ~")},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(TLogFile::EscapeControls(text), escaped) << text.toStdString();
}

TEST(LogFileFormat, ValuesAsText) {
    EXPECT_EQ(TLogFile::VariantText(QVariant()), QStringLiteral("NULL"));
    EXPECT_EQ(TLogFile::VariantText(QVariant::fromValue(nullptr)), QStringLiteral("NULL"));
    EXPECT_EQ(TLogFile::VariantText(true), QStringLiteral("True"));
    EXPECT_EQ(TLogFile::VariantText(false), QStringLiteral("False"));
    EXPECT_EQ(TLogFile::VariantText(-7), QStringLiteral("-7"));
    EXPECT_EQ(TLogFile::VariantText(qint64(1) << 40), QStringLiteral("1099511627776"));
    EXPECT_EQ(TLogFile::VariantText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(TLogFile::VariantText(QChar(u'x')), QStringLiteral("x"));
    EXPECT_EQ(TLogFile::VariantText(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(LogFileTest, EnabledWriteAppendsToTheDailyFile) {
    // An existing file keeps its contents.
    QDir().mkpath(LogDir());
    QFile old(DayFile("05.03.2024"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier\r\n");
    old.close();

    log_.SetEnabled(true);
    log_.Debug(QStringLiteral("first\nline"));
    log_.Error(QStringLiteral("bad"));

    // Padded in the same way as in FormatLine(), since the test's own thread writes these lines.
    const QString id =
        QStringLiteral("%1").arg(TLogFile::CurrentThreadId(), 8, 10, QLatin1Char('0'));
    EXPECT_EQ(ReadText(DayFile("05.03.2024")),
              QStringLiteral("earlier\r\n"
                             "[05.03.2024 07:08:09.012 ] [%1] [DEBUG] first'#$0a'line\r\n"
                             "[05.03.2024 07:08:09.012 ] [%1] [ERROR] bad\r\n")
                  .arg(id));
    EXPECT_TRUE(log_.IsOpen());
    EXPECT_EQ(log_.FileName(), DayFile("05.03.2024"));
    // The listener gets the text with its level but without stamp and thread, and with the line
    // break not escaped.
    EXPECT_EQ(Heard(),
              QStringList({QStringLiteral("[DEBUG] first\nline"), QStringLiteral("[ERROR] bad")}));
}

TEST_F(LogFileTest, DisabledWritesNothingButListenerHearsAll) {
    EXPECT_FALSE(log_.Enabled());
    EXPECT_EQ(log_.FileName(), log_.DefaultFileName());
    log_.Debug(QStringLiteral("one"));
    log_.Error(QStringLiteral("two"));
    log_.Write(QStringLiteral("three"));
    // While disabled, the log must not even create its folder.
    EXPECT_FALSE(QFileInfo::exists(LogDir()));
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_EQ(Heard(), QStringList({QStringLiteral("[DEBUG] one"), QStringLiteral("[ERROR] two"),
                                    QStringLiteral("three")}));
}

// Callers skip building debug text only when no file and no listener would take it.
TEST_F(LogFileTest, WantedWhileAFileOrAListenerTakesLines) {
    EXPECT_TRUE(log_.Wanted()); // the fixture listens
    // An empty function removes the listener, so from here only the file switch decides.
    log_.SetOnLog({});
    EXPECT_FALSE(log_.Wanted());
    log_.SetEnabled(true);
    EXPECT_TRUE(log_.Wanted());
    log_.SetEnabled(false);
    EXPECT_FALSE(log_.Wanted());
}

TEST_F(LogFileTest, FirstWriteAfterMidnightRollsOver) {
    log_.SetEnabled(true);
    now_ = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999));
    log_.Debug(QStringLiteral("old year"));
    // Only the clock moves; nothing closes the log or tells it about the new day. The date is
    // looked at again when a line is written, so this line goes to a new file.
    now_ = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 0));
    log_.Debug(QStringLiteral("new year"));

    const QString before = ReadText(DayFile("31.12.2024"));
    const QString after = ReadText(DayFile("01.01.2025"));
    EXPECT_TRUE(before.contains(QStringLiteral("old year")));
    EXPECT_FALSE(before.contains(QStringLiteral("new year")));
    EXPECT_TRUE(after.startsWith(QStringLiteral("[01.01.2025 00:00:00.000 ] ")));
    EXPECT_TRUE(after.contains(QStringLiteral("new year")));
    EXPECT_EQ(log_.FileName(), DayFile("01.01.2025"));
}

TEST_F(LogFileTest, ChangingSwitchesClosesAndNextWriteReopens) {
    log_.SetEnabled(true);
    log_.Debug(QStringLiteral("a"));
    ASSERT_TRUE(log_.IsOpen());
    // The name given is shown only until the next write, which goes back to the daily file.
    log_.SetFileName(QStringLiteral("/elsewhere/custom.log"));
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_EQ(log_.FileName(), QStringLiteral("/elsewhere/custom.log"));
    log_.Debug(QStringLiteral("b")); // always the daily file of the log directory
    EXPECT_EQ(log_.FileName(), DayFile("05.03.2024"));
    log_.SetEnabled(false);
    EXPECT_FALSE(log_.IsOpen());
    log_.Debug(QStringLiteral("c"));
    // Two line ends: "a" and "b" share the daily file across the reopening, and "c" came while the
    // log was disabled.
    EXPECT_EQ(ReadText(DayFile("05.03.2024")).count(QStringLiteral("\r\n")), 2);
}

TEST_F(LogFileTest, UnusableDirectoryLosesLinesQuietly) {
    QFile blocker(dir_.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the directory should be
    blocker.close();
    log_.SetEnabled(true);
    EXPECT_NO_THROW(log_.Debug(QStringLiteral("lost")));
    // Opening directly must fail as quietly as opening through a write.
    EXPECT_NO_THROW(log_.Open());
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_EQ(Heard(), QStringList(QStringLiteral("[DEBUG] lost")));
}

// A listener's exception must neither reach the caller nor cost the line in the file.
TEST_F(LogFileTest, ThrowingListenerDoesNotStopTheLine) {
    log_.SetOnLog([](const QString&) { throw std::runtime_error("listener"); });
    log_.SetEnabled(true);
    EXPECT_NO_THROW(log_.Debug(QStringLiteral("kept")));
    EXPECT_TRUE(ReadText(DayFile("05.03.2024")).contains(QStringLiteral("kept")));
}

TEST_F(LogFileTest, DebugHexSplitsIntoLinesOfTwentyBytes) {
    QByteArray data;
    // 45 bytes split into 20 + 20 + 5. The lines start with 0, 20 * 6 = 0x78 and 40 * 6 = 0xF0;
    // from i = 43 on the value passes 255 and keeps its low byte, so 258 becomes 02.
    for (int i = 0; i < 45; ++i)
        data.append(static_cast<char>(i * 6));
    log_.DebugHex(QStringLiteral("Frame: "), data);
    log_.DebugHex(QStringLiteral("Empty: "), QByteArray());

    const QStringList lines = Heard();
    ASSERT_EQ(lines.size(), 4);
    // The prefix "[DEBUG] Frame: " holds two blanks, and 20 bytes have 19 between them, so there
    // is none at the end.
    EXPECT_EQ(lines[0].count(QLatin1Char(' ')) - 2, 19); // "[DEBUG] Frame: " + 20 bytes
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[DEBUG] Frame: 00 06 0C 12 18 1E 24 2A")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[DEBUG] Frame: 78 7E")));
    EXPECT_EQ(lines[2], QStringLiteral("[DEBUG] Frame: F0 F6 FC 02 08"));
    // Empty data still gives one line with the prefix alone.
    EXPECT_EQ(lines[3], QStringLiteral("[DEBUG] Empty: "));
    EXPECT_EQ(lines[1].size(), lines[0].size());
}

TEST_F(LogFileTest, ParamsAndResult) {
    log_.DebugParams(QStringLiteral("TX.Call"),
                     {1, true, QVariant(), QStringLiteral("s"), 0.25, QChar(u'c')});
    log_.DebugParams(QStringLiteral("TX.None"), {});
    // The result is the last argument and follows "=" after the parameters, with an empty QVariant
    // written as NULL as it is in the list.
    log_.DebugResult(QStringLiteral("TX.Get"), {2, false}, 3);
    log_.DebugResult(QStringLiteral("TX.Find"), {QStringLiteral("k")}, QVariant());
    EXPECT_EQ(Heard(), QStringList({QStringLiteral("[DEBUG] TX.Call(1, True, NULL, s, 0.25, c)"),
                                    QStringLiteral("[DEBUG] TX.None()"),
                                    QStringLiteral("[DEBUG] TX.Get(2, False)=3"),
                                    QStringLiteral("[DEBUG] TX.Find(k)=NULL")}));
}

TEST_F(LogFileTest, ConcurrentWritersProduceWholeLines) {
    // Set before the threads start. The fixture's clock gives a fixed time; the real one also
    // exercises date and time lookups made at the same moment.
    log_.SetClock({}); // the real clock, called from every thread
    log_.SetEnabled(true);
    constexpr int threads = 4;
    constexpr int perThread = 300;
    const QString longText(200, QLatin1Char('x'));
    std::vector<std::thread> workers;
    // t is captured by value because the loop changes it while earlier workers still run. The
    // other locals are used by reference and stay valid until the joins below.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                log_.Debug(QStringLiteral("w%1 n%2 ").arg(t).arg(i) + longText);
        });
    for (auto& worker : workers)
        worker.join();

    const QStringList files = QDir(LogDir()).entryList(QDir::Files);
    ASSERT_GE(files.size(), 1); // two when the test runs across midnight
    QString text;
    for (const QString& file : files)
        text += ReadText(LogDir() + QLatin1Char('/') + file);
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so the split leaves an empty last element that is not a
    // line.
    lines.removeLast();
    ASSERT_EQ(lines.size(), threads * perThread);

    // Anchored at both ends and with the exact count of x, so a line broken up by another thread's
    // text cannot match. The groups capture thread number, worker and line index.
    const QRegularExpression pattern(QStringLiteral(
        "^\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\] \\[(\\d{8,})\\] "
        "\\[DEBUG\\] w(\\d) n(\\d+) x{200}$"));
    QSet<QString> seen;
    QMap<int, QSet<QString>> idsPerWorker;
    for (const QString& line : lines) {
        const auto match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        seen.insert(match.captured(2) + QLatin1Char('/') + match.captured(3));
        idsPerWorker[match.captured(2).toInt()].insert(match.captured(1));
    }
    // 4 * 300 lines were counted above; as many different worker and index pairs mean that none is
    // missing or written twice.
    EXPECT_EQ(seen.size(), threads * perThread);
    QSet<QString> allIds;
    for (const auto& ids : idsPerWorker) {
        EXPECT_EQ(ids.size(), 1); // one thread, one id
        allIds.unite(ids);
    }
    // The workers have different numbers, so the thread column tells the writers apart.
    EXPECT_EQ(allIds.size(), threads);
}

TEST(LogFileDefaults, StateDirectoryAndSeparator) {
    EXPECT_TRUE(TLogFile::DefaultLogDir().endsWith(QStringLiteral("/tastix/Logs")));
    EXPECT_EQ(QString(TLogFile::Separator), QString(60, QLatin1Char('*')));
    // Both calls must return the same object, the one log shared by the process, and it starts
    // disabled.
    EXPECT_EQ(&TLogFile::Instance(), &TLogFile::Instance());
    EXPECT_FALSE(TLogFile::Instance().Enabled());
}

} // namespace
