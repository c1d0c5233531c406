/*
 * Runs a job on the keyboards of a batch and turns the results into a table or JSON. RunCliBatch
 * starts the job, then loops: it passes an interrupt on to the batch, redraws the progress lines
 * and waits a moment, until the batch is finished. Afterwards MakeCliBatchRow condenses one
 * keyboard's result into a row, which PrintCliBatchTable and CliBatchRowJson only format.
 */
#include "app/cli/CliBatchRun.h"

#include "app/cli/CliInterrupt.h"
#include "app/cli/CliProgressBar.h"
#include "manager/KeyboardManager.h"
#include "manager/Progress.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"

#include <algorithm>

namespace {

// The pair "\r\n" is replaced first, so it becomes one space and leaves no stray "\r". The redrawn
// progress lines rely on this: a line break inside a message would upset their count.
QString OneLine(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

// The final states are decided first; only a keyboard in some other state gets a progress bar, or
// a fixed text while no progress is active.
QString ProgressLine(const TKeyboardBatch& batch, int index) {
    const TProgress& progress = batch.Progress(index);
    const TKeyboardBatch::TResult result = batch.Result(index);
    switch (result.State) {
    case osSucceeded:
        return QStringLiteral("done");
    case osFailed:
        return QStringLiteral("failed: ") + OneLine(result.Message);
    case osAborted:
        return QStringLiteral("interrupted");
    default:
        break;
    }
    if (!progress.Active())
        return QStringLiteral("talking to the keyboard");
    return TCliProgressBar::Line(progress.Caption(), progress.Position(), progress.Count(),
                                 progress.BlockSize(), progress.ElapsedMs());
}

// The lines of every keyboard, drawn again over the previous ones.
class TBatchLines {
public:
    // Keeps references, so the batch and the stream must outlive this object. The longest device
    // name sets the width of the first column once, for all draws.
    TBatchLines(const TKeyboardBatch& batch, QTextStream& err) : batch_(batch), err_(err) {
        for (int i = 0; i < batch.Count(); ++i)
            nameWidth_ = std::max(nameWidth_, batch.Result(i).Device.size());
    }
    void Draw() {
        // Each draw leaves the cursor on the line below the last keyboard. With three keyboards
        // the escape sequence moves it up three lines, back to the first. The first draw has
        // nothing of its own to go back over.
        if (drawn_)
            err_ << "\x1b[" << batch_.Count() << 'A';
        // The closing escape sequence clears the rest of the line, which matters when "done"
        // replaces a longer text.
        for (int i = 0; i < batch_.Count(); ++i)
            err_ << '\r' << batch_.Result(i).Device.leftJustified(nameWidth_) << "  "
                 << ProgressLine(batch_, i) << "\x1b[K\n";
        err_.flush();
        drawn_ = true;
    }

private:
    const TKeyboardBatch& batch_;
    QTextStream& err_;
    qsizetype nameWidth_ = 0;
    bool drawn_ = false;
};

QString TimeText(std::chrono::milliseconds time) {
    // One decimal: 1500 ms gives "1.5 s", and 40 ms gives "0.0 s".
    return QStringLiteral("%1 s").arg(static_cast<double>(time.count()) / 1000.0, 0, 'f', 1);
}

} // namespace

bool RunCliBatch(TKeyboardBatch& batch, const TKeyboardBatch::TJob& job, QTextStream& err,
                 bool showProgress) {
    // Created before the job starts and kept until the function returns, so it covers the whole
    // run.
    const TInterruptCatcher interrupt;
    TBatchLines lines(batch, err);
    batch.Start(job);
    bool interrupted = false;
    for (;;) {
        // The flag makes sure Abort() is called once only. The loop still goes on until WaitFor()
        // returns true, rather than leaving right after the request.
        if (interrupt.Requested() && !interrupted) {
            interrupted = true;
            batch.Abort();
        }
        if (showProgress)
            lines.Draw();
        // The timeout also sets the pace: an interrupt is looked for, and the lines are redrawn,
        // about ten times a second.
        if (batch.WaitFor(std::chrono::milliseconds(100)))
            break;
    }
    // States may have changed during the last wait, so one more draw shows how each keyboard
    // ended.
    if (showProgress)
        lines.Draw();
    return interrupted;
}

TCliBatchRow MakeCliBatchRow(const TKeyboardBatch& batch, int index) {
    TCliBatchRow row;
    row.Result = batch.Result(index);
    // With model number 0 the text stays empty, and the table shows "-" for it.
    if (row.Result.Model != 0) {
        row.ModelText = QString::number(row.Result.Model);
        if (const TKeyboard* keyboard = batch.Manager(index).Keyboards().FindByID(row.Result.Model))
            row.ModelText += QStringLiteral(" (%1)").arg(keyboard->Name());
    }
    // Outcome is filled in only for failed and interrupted jobs. For a success it is left empty,
    // so a caller that wants a text there has to set it.
    row.Succeeded = row.Result.State == osSucceeded;
    if (row.Result.State == osFailed)
        row.Outcome = QStringLiteral("failed: ") + OneLine(row.Result.Message);
    else if (row.Result.State == osAborted)
        row.Outcome = QStringLiteral("interrupted");
    return row;
}

void PrintCliBatchTable(QTextStream& out, const std::vector<TCliBatchRow>& rows) {
    const QStringList header{QStringLiteral("Device"), QStringLiteral("Model"),
                             QStringLiteral("Program"), QStringLiteral("Result"),
                             QStringLiteral("Time")};
    std::vector<QStringList> lines{header};
    for (const TCliBatchRow& row : rows)
        lines.push_back({row.Result.Device,
                         row.ModelText.isEmpty() ? QStringLiteral("-") : row.ModelText,
                         row.Result.Version.isEmpty() ? QStringLiteral("-") : row.Result.Version,
                         row.Outcome, TimeText(row.Result.Time)});
    // The result may be long: it goes last but one, and the time is aligned before it.
    std::vector<qsizetype> widths(header.size(), 0);
    // The header counts as a line, so a column is never narrower than its title: "Time" and "12.5
    // s" give a width of 6, and "3.0 s" gets one leading space.
    for (const QStringList& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line.at(i).size());
    for (const QStringList& line : lines) {
        out << line.at(0).leftJustified(widths[0]) << "  " << line.at(1).leftJustified(widths[1])
            << "  " << line.at(2).leftJustified(widths[2]) << "  "
            << line.at(4).rightJustified(widths[4]) << "  " << line.at(3) << '\n';
    }
}

// Values go out without the table's rounding and "-" marks: 1540 ms is 1.54 here but "1.5 s" in
// the table, and an unknown model stays 0 with an empty name.
QJsonObject CliBatchRowJson(const TCliBatchRow& row) {
    return {
        {QStringLiteral("device"), row.Result.Device},
        {QStringLiteral("model"), row.Result.Model},
        {QStringLiteral("modelName"), row.ModelText},
        {QStringLiteral("program"), row.Result.Version},
        {QStringLiteral("succeeded"), row.Succeeded},
        {QStringLiteral("result"), row.Outcome},
        {QStringLiteral("seconds"), static_cast<double>(row.Result.Time.count()) / 1000.0},
    };
}
