/*
 * Runs the command line tool and makes its input files inside one temporary folder per test.
 * CliArguments and ChildEnvironment point settings, logs and scratch files into that folder, and
 * StartCli, RunCli and RunCliMeasured pass both to the child. Layout files come from a manager
 * inside the test process, which Manager creates on first use and SaveLargest works with.
 */
#include "ReliabilityFixture.h"

#include "LargeLayout.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFile>

// A missing or unreadable file gives the same empty array as an empty one, so a caller can poll
// for a file that is yet to appear.
QByteArray ReadBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size())
        << fileName.toStdString();
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

ReliabilityTest::ReliabilityTest() {
    // ChildEnvironment names this folder as TMPDIR, so it has to exist before the first child
    // starts.
    MakeFolder(QStringLiteral("tmp"));
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
ReliabilityTest::~ReliabilityTest() = default;

QString ReliabilityTest::MakeFolder(const QString& name) const {
    const QString path = Path(name);
    QDir().mkpath(path);
    return path;
}

QString ReliabilityTest::CliProgram() {
    return QStringLiteral(TASTIX_CLI);
}

QString ReliabilityTest::WriterProgram() {
    return QStringLiteral(TASTIX_RELIABILITY_WRITER);
}

QStringList ReliabilityTest::CliArguments(const QStringList& arguments) const {
    QStringList result = arguments;
    const auto add = [&result](const QString& option, const QString& value) {
        // An option the caller already passed keeps its value: with --settings among the arguments
        // only --log-dir and --data are added.
        if (!result.contains(option))
            result << option << value;
    };
    add(QStringLiteral("--settings"), Path(QStringLiteral("tastix.ini")));
    add(QStringLiteral("--log-dir"), Path(QStringLiteral("Logs")));
    add(QStringLiteral("--data"), QStringLiteral(TASTIX_SOURCE_DATA_DIR));
    return result;
}

QStringList ReliabilityTest::ChildEnvironment() const {
    return {QStringLiteral("XDG_CONFIG_HOME=") + Path(QStringLiteral("config")),
            QStringLiteral("XDG_STATE_HOME=") + Path(QStringLiteral("state")),
            QStringLiteral("TMPDIR=") + Path(QStringLiteral("tmp"))};
}

TChildProcess ReliabilityTest::StartCli(const QStringList& arguments, const QString& outFile,
                                        const QString& errFile) const {
    return TChildProcess(CliProgram(), CliArguments(arguments), outFile, errFile,
                         ChildEnvironment());
}

TChildResult ReliabilityTest::RunCli(const QStringList& arguments, QString* out,
                                     QString* err) const {
    const QString outFile = Path(QStringLiteral("cli.out"));
    const QString errFile = Path(QStringLiteral("cli.err"));
    const TChildResult result = RunChild(CliProgram(), CliArguments(arguments), outFile, errFile,
                                         std::chrono::minutes(1), ChildEnvironment());
    if (out)
        *out = QString::fromUtf8(ReadBytes(outFile));
    if (err)
        *err = QString::fromUtf8(ReadBytes(errFile));
    QFile::remove(outFile);
    QFile::remove(errFile);
    return result;
}

TChildResult ReliabilityTest::RunCliMeasured(const QStringList& arguments, QString* err) {
    const QString report = Path(QStringLiteral("measured.txt"));
    const QString errFile = Path(QStringLiteral("cli.err"));
    // The inner limit of 60000 ms runs out before the outer two minutes, so a tool that hangs is
    // killed by measured_run, which can still write its report.
    const TChildResult outer = RunChild(QStringLiteral(TASTIX_MEASURED_RUN),
                                        QStringList{report, QStringLiteral("60000"), CliProgram()} +
                                            CliArguments(arguments),
                                        {}, errFile, std::chrono::minutes(2), ChildEnvironment());
    *err = QString::fromUtf8(ReadBytes(errFile));
    const QStringList fields =
        QString::fromLatin1(ReadBytes(report)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_TRUE(outer.Exited && outer.ExitCode == 0 && fields.size() == 6);
    // Without a full report the result of measured_run itself goes back, with the failure already
    // recorded.
    if (fields.size() != 6)
        return outer;
    TChildResult result;
    result.Exited = fields[0] == QLatin1String("1");
    result.ExitCode = fields[1].toInt();
    result.Signal = fields[2].toInt();
    result.TimedOut = fields[3] == QLatin1String("1");
    result.CpuSeconds = fields[4].toDouble();
    // The last field still carries the newline that ends the report.
    result.MaxRssKb = fields[5].trimmed().toLong();
    // Wall time is taken around the helper, so it includes the helper's own start and its pauses
    // between polls.
    result.WallSeconds = outer.WallSeconds;
    return result;
}

TKeyboardManager& ReliabilityTest::Manager() {
    if (!manager_) {
        // Each object is handed the ones before it, so they are created in this order and, as the
        // members are declared alike, destroyed in reverse.
        log_ = std::make_unique<TLogFile>(Path(QStringLiteral("Logs")));
        settings_ = std::make_unique<TAppSettings>(Path(QStringLiteral("library.ini")), *log_);
        manager_ = std::make_unique<TKeyboardManager>(QStringLiteral(TASTIX_SOURCE_DATA_DIR),
                                                      *settings_, *log_);
        manager_->LoadData();
    }
    return *manager_;
}

void ReliabilityTest::SaveLargest(int variant, const QString& fileName) {
    TKeyboardManager& manager = Manager();
    TKBLayout* layout = manager.Layouts().Add();
    // FillLargestLayout only walks the layers and keys the layout already has, so the keyboard is
    // set first.
    layout->SetKeyboard(manager.Keyboards().ItemByID(LargestModelID));
    FillLargestLayout(*layout, variant);
    // A name without a lower-case .xml ending is written as binary.
    TKBLayoutFormat& format = fileName.endsWith(QLatin1String(".xml"))
                                  ? manager.XmlFormat()
                                  : manager.BinFormats().FormatForVersion(0x020B);
    format.SaveToFile(*layout, fileName);
}
