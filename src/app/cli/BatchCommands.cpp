// Several keyboards at once: a layout written into all of them, or checked against a file.
#include "app/cli/CliBatchRun.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "app/cli/CliDevice.h"
#include "app/cli/CliDevices.h"
#include "app/cli/CliWriteChecks.h"
#include "manager/KeyboardBatch.h"
#include "manager/KeyboardLayoutScope.h"
#include "manager/KeyboardManager.h"
#include "manager/KeyboardReport.h"
#include "model/KBLayout.h"
#include "model/LayoutDiff.h"
#include "support/AppSettings.h"
#include "support/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <unistd.h>

namespace {

// Turns the options of a command into one job per keyboard and gathers what came of it. Run opens
// the chosen keyboards through WithDevices, a TKeyboardBatch pairs each of them with a manager and
// a layout, and RunCliBatch carries the job out on them. Only after it returns are the results
// read, by the same index in the batch, the rows and any per-keyboard vector. Each command then
// prints either JSON or a table with details below it, and ends in an exit code in which an
// interruption outranks every other result.
constexpr int ExitFailed = 2;
// Must stay below ExitFailed: VerifyAll joins the codes with std::max, so a keyboard that differs
// cannot hide one that could not be read.
constexpr int ExitDiffer = 1;
constexpr qsizetype DifferencesShown = 10;

QCommandLineOption AllOption(const QString& verb) {
    return {QStringLiteral("all"),
            QStringLiteral("%1 every keyboard in the device list (the PS/2 keyboard only when "
                           "its node exists). With --all or --device given more than once, the "
                           "keyboards are worked on at the same time, one progress line each, "
                           "and a table of results follows; the exit code is 0 only when every "
                           "keyboard succeeded.")
                .arg(verb)};
}

QCommandLineOption JsonOption() {
    return {QStringLiteral("json"), QStringLiteral("Print the table as JSON, for scripts.")};
}

// JSON is the batch's table, so scripts get it for one keyboard too.
bool IsBatch(const QCommandLineParser& parser) {
    // One --device alone keeps the single form. The values are counted as given, so naming the
    // same keyboard twice makes a batch too.
    return parser.isSet(QStringLiteral("all")) || parser.isSet(QStringLiteral("json")) ||
           parser.values(QStringLiteral("device")).size() > 1;
}

// Progress goes to the error stream, so that stream is the one tested for a terminal; redirecting
// only the output keeps the progress lines.
bool ShowProgress(const QCommandLineParser& parser) {
    return !parser.isSet(QStringLiteral("quiet")) && !parser.isSet(QStringLiteral("json")) &&
           isatty(fileno(stderr));
}

// The simulated keyboards keep what happened to them, whatever the command's end.
template <typename TBody>
int WithDevices(TCliContext& context, const QCommandLineParser& parser, const TBody& body) {
    // Built outside the try: if opening the keyboards throws, there is no device list yet whose
    // simulators could be saved.
    TCliDevices devices(context, parser.values(QStringLiteral("device")),
                        parser.isSet(QStringLiteral("all")));
    try {
        // The code is held back until the simulators are saved; returning the body's result
        // directly would skip that step.
        const int code = body(devices);
        devices.SaveSimulators();
        return code;
    } catch (const std::exception&) {
        devices.SaveSimulators();
        // A bare throw passes on the same exception object, so callers can still tell an EError
        // from other exceptions.
        throw;
    }
}

void PrintJson(QTextStream& out, const QJsonArray& rows) {
    out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

// A command whose one-keyboard form stays as it was; several keyboards, --all or --json run
// RunBatch on them all at once.
class TBatchFormCommand : public TCliCommand {
public:
    // Takes ownership of the single command, which must not be null: the name, the summary, the
    // argument count and the options are all asked of it.
    TBatchFormCommand(std::unique_ptr<TCliCommand> single, QString allVerb, QString jsonHelp)
        : single_(std::move(single)), allVerb_(std::move(allVerb)), jsonHelp_(std::move(jsonHelp)) {
    }
    QString Name() const override { return single_->Name(); }
    QString Summary() const override { return single_->Summary(); }
    int ArgumentCount() const override { return single_->ArgumentCount(); }
    void AddOptions(QCommandLineParser& parser) const override {
        // The single command's options go in first. It must not define "all" or "json" itself,
        // because QCommandLineParser refuses a second option of the same name and the help text
        // given here would be lost.
        single_->AddOptions(parser);
        parser.addOption(AllOption(allVerb_));
        parser.addOption({QStringLiteral("json"), jsonHelp_});
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        if (!IsBatch(parser))
            return single_->Run(context, parser);
        // The device list lives only as long as this call, so RunBatch must have printed
        // everything it needs from the devices before it returns.
        return WithDevices(context, parser, [&](TCliDevices& devices) {
            return RunBatch(context, devices, parser);
        });
    }

protected:
    // Returns the exit code of the whole run. It can be called with a single keyboard, since
    // --json alone is enough to get here.
    virtual int RunBatch(TCliContext& context, TCliDevices& devices,
                         const QCommandLineParser& parser) const = 0;

private:
    std::unique_ptr<TCliCommand> single_;
    QString allVerb_;
    QString jsonHelp_;
};

class TWriteLayoutsCommand : public TBatchFormCommand {
public:
    TWriteLayoutsCommand()
        : TBatchFormCommand(MakeWriteLayoutCommand(), QStringLiteral("Write into"),
                            QStringLiteral("Print the table of results as JSON, for scripts (one "
                                           "keyboard or several).")) {}

protected:
    int RunBatch(TCliContext& context, TCliDevices& devices,
                 const QCommandLineParser& parser) const override {
        // Position 1 is the one argument the command declares; position 0 is not the file.
        const QString in = parser.positionalArguments().at(1);
        TKBLayout& layout = context.LoadLayout(in, parser, QStringLiteral("from"));
        const bool force = parser.isSet(QStringLiteral("force"));
        WarnLayoutErrors(context, layout);
        ApplySafetyOptions(context.Settings(), parser);
        // Asked only after ApplySafetyOptions has been given the settings; read earlier, the value
        // could miss an option of this run and the outcome text below would be wrong.
        const bool verify = context.Settings().VerifyAfterWrite();

        TKeyboardBatch batch(devices.Manager(), devices.Devices());
        // Has to come before RunCliBatch, because the job writes the layout the batch hands it and
        // not the one loaded here.
        batch.CopyLayout(layout);
        const bool interrupted = RunCliBatch(
            batch,
            [force](TKeyboardManager& manager, TKBLayout& copy) {
                try {
                    // The second argument is the opposite of --force: true without the option,
                    // false with it.
                    manager.WriteLayout(copy, !force);
                } catch (const EWriteRefused& refused) {
                    // Replaces the refusal with the exception RefusedWithForceNote makes of it.
                    // Other exceptions leave the job unchanged.
                    throw RefusedWithForceNote(refused);
                }
            },
            context.Err(), ShowProgress(parser));

        std::vector<TCliBatchRow> rows;
        QJsonArray json;
        bool allSucceeded = true;
        for (int i = 0; i < batch.Count(); ++i) {
            TCliBatchRow row = MakeCliBatchRow(batch, i);
            // Only a success gets a new outcome; a failed row keeps the one MakeCliBatchRow gave
            // it.
            if (row.Succeeded)
                row.Outcome =
                    verify ? QStringLiteral("written and verified") : QStringLiteral("written");
            allSucceeded = allSucceeded && row.Succeeded;
            // Made after the outcome is set and before the row is moved into the vector; earlier
            // it would carry the old outcome, later it would read a moved-from row.
            QJsonObject object = CliBatchRowJson(row);
            object.insert(QStringLiteral("backup"), batch.Manager(i).LastBackupFile());
            json.append(object);
            rows.push_back(std::move(row));
        }
        if (parser.isSet(QStringLiteral("json"))) {
            PrintJson(context.Out(), json);
        } else {
            PrintCliBatchTable(context.Out(), rows);
            // Goes by the backup's name and not by success, so a keyboard whose write failed after
            // its old layout was kept is still listed.
            for (int i = 0; i < batch.Count(); ++i)
                if (const QString backup = batch.Manager(i).LastBackupFile(); !backup.isEmpty())
                    context.Out() << "Previous layout of " << rows[i].Result.Device << " kept in "
                                  << backup << '\n';
        }
        // Tested after the results are printed, so an interrupted run still shows what was done.
        if (interrupted)
            return TCliDevice::ExitInterrupted;
        return allSucceeded ? 0 : ExitFailed;
    }
};

// Has no single form to fall back on: one --device simply makes a batch of one, with the same
// table and exit codes.
class TVerifyLayoutCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("verify-layout"); }
    QString Summary() const override {
        return QStringLiteral("Check that keyboards hold the layout of a file");
    }
    int ArgumentCount() const override { return 1; }
    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(QStringLiteral(
            "Reads the layout of every keyboard named and compares it with the file, as "
            "layouts:\nthe same keys, codes, sections and groups, looking only at what the "
            "image the\nkeyboard's program reads can hold (see \"tastix-cli diff --help\"). "
            "The keyboards\nare read at the same time; a table tells which match, followed "
            "by the first\ndifferences of each keyboard that does not. Exit code 0 when all "
            "match, 1 when\nany differs, 2 when a keyboard cannot be read."));
        parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Layout file."));
        parser.addOption(FormatOption(QStringLiteral("from"), QStringLiteral("the file read")));
        parser.addOption(
            {QStringLiteral("device"),
             QStringLiteral("A keyboard to check, named as for the other device commands; give "
                            "it once for each keyboard."),
             QStringLiteral("D")});
        parser.addOption(AllOption(QStringLiteral("Check")));
        parser.addOption({QStringLiteral("quiet"), QStringLiteral("Draw no progress lines.")});
        parser.addOption(JsonOption());
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        // Checked before any device is opened or the file is loaded. --json alone does not name a
        // keyboard and is refused as well.
        if (!parser.isSet(QStringLiteral("device")) && !parser.isSet(QStringLiteral("all")))
            throw EError(QStringLiteral("verify-layout: name the keyboards with --device or "
                                        "--all"));
        return WithDevices(context, parser, [&](TCliDevices& devices) {
            return VerifyAll(context, devices, parser);
        });
    }

private:
    static int VerifyAll(TCliContext& context, TCliDevices& devices,
                         const QCommandLineParser& parser) {
        // Loaded before the batch runs, so a file that cannot be read ends the command before any
        // layout is read from a keyboard.
        const TKBLayout& expected =
            context.LoadLayout(parser.positionalArguments().at(1), parser, QStringLiteral("from"));
        TKeyboardBatch batch(devices.Manager(), devices.Devices());
        const bool interrupted = RunCliBatch(
            batch, [](TKeyboardManager& manager, TKBLayout& read) { manager.ReadLayout(read); },
            context.Err(), ShowProgress(parser));

        std::vector<TCliBatchRow> rows;
        // One list per keyboard, in batch order. A keyboard that could not be read keeps an empty
        // list, just like one that matches; only its row tells them apart.
        std::vector<std::vector<TLayoutDifference>> differences(batch.Count());
        QJsonArray json;
        int code = 0;
        for (int i = 0; i < batch.Count(); ++i) {
            TCliBatchRow row = MakeCliBatchRow(batch, i);
            QJsonArray differenceJson;
            if (row.Succeeded) {
                TKBLayout& read = batch.Layout(i);
                // The scope is made anew from each keyboard's manager and the program version just
                // read, so keyboards in one run may be compared under different scopes.
                differences[i] = CompareLayouts(
                    expected, read, KeyboardLayoutScope(batch.Manager(i), read.ProgramVersion()));
                // From here on the flag means "matches" and no longer "was read"; the table and
                // the JSON both show this later meaning.
                row.Succeeded = differences[i].empty();
                row.Outcome =
                    row.Succeeded
                        ? QStringLiteral("matches")
                        : QStringLiteral("differs (%1 differences)").arg(differences[i].size());
                // Keeps the worst result. After an unreadable keyboard the code is 2, and a
                // differing one then gives max(2, 1) = 2; in the other order 1 is overwritten by
                // 2.
                if (!row.Succeeded)
                    code = std::max(code, ExitDiffer);
                // Scripts get every difference; the limit of DifferencesShown applies to the text
                // output only.
                for (const TLayoutDifference& difference : differences[i])
                    differenceJson.append(difference.Text());
            } else {
                code = ExitFailed;
            }
            QJsonObject object = CliBatchRowJson(row);
            object.insert(QStringLiteral("differences"), differenceJson);
            json.append(object);
            rows.push_back(std::move(row));
        }
        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            PrintJson(out, json);
        } else {
            PrintCliBatchTable(out, rows);
            for (int i = 0; i < batch.Count(); ++i) {
                if (differences[i].empty())
                    continue;
                out << '\n' << rows[i].Result.Device << ":\n";
                // With 13 differences, 10 are printed and the last line says "... and 3 more";
                // with exactly 10 that line is left out.
                const qsizetype shown = std::min<qsizetype>(
                    DifferencesShown, static_cast<qsizetype>(differences[i].size()));
                for (qsizetype d = 0; d < shown; ++d)
                    out << "  " << differences[i][d].Text() << '\n';
                if (static_cast<qsizetype>(differences[i].size()) > shown)
                    out << "  ... and " << differences[i].size() - shown << " more\n";
            }
        }
        return interrupted ? TCliDevice::ExitInterrupted : code;
    }
};

QJsonObject ReportJson(const TKeyboardReport& report) {
    QJsonObject rows;
    // A QJsonObject holds one value per key and sorts its keys: a repeated caption would replace
    // the earlier row, and the order of the report is not kept.
    for (const TKeyboardReport::TRow& row : report.Rows())
        rows.insert(row.first, row.second);
    // Without a value the key is left out altogether, so scripts must expect it to be absent.
    if (!report.ShortingsValue().isEmpty())
        rows.insert(report.ShortingsCaption(), report.ShortingsValue());
    return {{QStringLiteral("report"), rows},
            {QStringLiteral("status"), report.StatusText()},
            {QStringLiteral("layoutValid"), !report.LayoutError()}};
}

class TInfoReportsCommand : public TBatchFormCommand {
public:
    TInfoReportsCommand()
        : TBatchFormCommand(
              MakeInfoCommand(), QStringLiteral("Report on"),
              QStringLiteral("Print the reports as JSON, for scripts (one keyboard or several).")) {
    }

protected:
    int RunBatch(TCliContext& context, TCliDevices& devices,
                 const QCommandLineParser& parser) const override {
        TKeyboardBatch batch(devices.Manager(), devices.Devices());
        // Sized before the run and never resized during it, so each job can fill its own slot
        // while the others work on theirs.
        std::vector<std::unique_ptr<TKeyboardReport>> reports(batch.Count());
        const bool loader = parser.isSet(QStringLiteral("loader"));
        const bool interrupted = RunCliBatch(
            batch,
            [&batch, &reports, loader](TKeyboardManager& manager, TKBLayout&) {
                // The job is given its manager but not its index, so it finds the slot by
                // comparing addresses; equal contents would not identify a keyboard.
                for (int i = 0; i < batch.Count(); ++i) {
                    if (&batch.Manager(i) != &manager)
                        continue;
                    auto report = std::make_unique<TKeyboardReport>(manager);
                    if (loader)
                        report->ReadLoaderReport();
                    else
                        report->ReadFullReport();
                    // Stored only once reading has finished. If reading throws, the slot stays
                    // null and no half-read report is printed.
                    reports[i] = std::move(report);
                }
            },
            context.Err(), ShowProgress(parser));

        QJsonArray json;
        std::vector<TCliBatchRow> rows;
        bool allSucceeded = true;
        for (int i = 0; i < batch.Count(); ++i) {
            TCliBatchRow row = MakeCliBatchRow(batch, i);
            // A success must also have a report. The code below dereferences reports[i] on the
            // strength of this flag alone.
            row.Succeeded = row.Succeeded && reports[i];
            if (row.Succeeded)
                row.Outcome = reports[i]->StatusText().isEmpty() ? QStringLiteral("read")
                                                                 : reports[i]->StatusText();
            allSucceeded = allSucceeded && row.Succeeded;
            QJsonObject object = CliBatchRowJson(row);
            if (row.Succeeded) {
                const QJsonObject report = ReportJson(*reports[i]);
                // Puts the report's keys beside the row's own instead of nesting them; a key that
                // both have would take the report's value. Failed keyboards get none of these
                // keys.
                for (auto it = report.begin(); it != report.end(); ++it)
                    object.insert(it.key(), it.value());
            }
            json.append(object);
            rows.push_back(std::move(row));
        }
        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            PrintJson(out, json);
        } else {
            PrintCliBatchTable(out, rows);
            for (int i = 0; i < batch.Count(); ++i) {
                if (rows[i].Succeeded)
                    out << '\n'
                        << rows[i].Result.Device << ":\n"
                        << reports[i]->Lines().join(QLatin1Char('\n')) << '\n';
            }
        }
        if (interrupted)
            return TCliDevice::ExitInterrupted;
        return allSucceeded ? 0 : ExitFailed;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeInfoReportsCommand() {
    return std::make_unique<TInfoReportsCommand>();
}

std::unique_ptr<TCliCommand> MakeWriteLayoutsCommand() {
    return std::make_unique<TWriteLayoutsCommand>();
}

std::unique_ptr<TCliCommand> MakeVerifyLayoutCommand() {
    return std::make_unique<TVerifyLayoutCommand>();
}
