/*
 * Queries the keyboard through the manager's driver and turns the answers into caption and value
 * rows, a short-circuit result and a layout status. The two read methods hold a busy mark for
 * their whole run, collect the device data, then hand it to a fill method that tests for shortings
 * and rebuilds the rows. Lines then formats the stored results without touching the device, so it
 * shows what the last read left.
 */
#include "manager/KeyboardReport.h"

#include "manager/KeyboardManager.h"
#include "support/Error.h"
#include "support/LogFile.h"

namespace {

const QString Rule(50, QLatin1Char('-'));

// Tracks 1 and 3 give "1,3"; no track gives an empty string, which makes AddRow drop the row.
QString Tracks(const TDeviceInfo& info) {
    QStringList tracks;
    if (info.Track1)
        tracks << QStringLiteral("1");
    if (info.Track2)
        tracks << QStringLiteral("2");
    if (info.Track3)
        tracks << QStringLiteral("3");
    return tracks.join(QLatin1Char(','));
}

// Releases the busy mark when the report ends, however it ends.
class TReportMark {
public:
    // If BeginOperation throws, the object was never constructed, so the destructor does not run
    // and EndOperation is not called.
    explicit TReportMark(TKeyboardManager& manager) : manager_(manager) {
        manager_.BeginOperation(QStringLiteral("info query"));
    }
    ~TReportMark() { manager_.EndOperation(); }
    TReportMark(const TReportMark&) = delete;
    TReportMark& operator=(const TReportMark&) = delete;

private:
    TKeyboardManager& manager_;
};

} // namespace

void TKeyboardReport::ReadLoaderReport() {
    TReportMark mark(manager_);
    FillLoaderReport(manager_.Driver().GetLoaderInfo());
}

void TKeyboardReport::ReadFullReport() {
    TReportMark mark(manager_);
    IKeyboardDriver& driver = manager_.Driver();
    const TKeyboardMode mode = driver.ReadMode();
    std::optional<TDeviceInfo> program;
    // The program has to be asked before GetLoaderInfo, which moves the keyboard into its loader.
    // An EError from the program query is only logged and leaves program empty, while one from the
    // loader query ends the whole report.
    if (mode.AppMode == amProgram) {
        try {
            program = driver.GetProgramInfo();
        } catch (const EError& e) {
            manager_.Log().Error(QStringLiteral("HandleException: ") + e.Message());
        }
    }
    const TDeviceInfo loader = driver.GetLoaderInfo();
    if (!program) {
        FillLoaderReport(loader);
        return;
    }
    FillFullReport(*program, loader, mode);
    // Reached only when the program answered; takes the keyboard out of the loader again.
    driver.SetMode(amProgram, dmData);
}

// A false shorted_ can mean either no shorting or no test; the empty value text tells the two
// apart.
void TKeyboardReport::CheckShortings(const TDeviceInfo& loader) {
    shorted_ = false;
    shortingsValue_.clear();
    IKeyboardDriver& driver = manager_.Driver();
    if (!driver.CanCheckShortings(loader))
        return;
    shorted_ = driver.HasShortings();
    shortingsValue_ = shorted_ ? QStringLiteral("yes") : QStringLiteral("no");
}

void TKeyboardReport::AddRow(const QString& caption, const QString& value) {
    if (!value.isEmpty())
        rows_.append({caption, value});
}

void TKeyboardReport::FillLoaderReport(const TDeviceInfo& loader) {
    CheckShortings(loader);
    rows_.clear();
    AddRow(QStringLiteral("Keyboard mode"), QStringLiteral("Loader"));
    AddRow(QStringLiteral("Loader version"), loader.VersionText);
    AddRow(QStringLiteral("Memory size, bytes"), QString::number(loader.MemoryBytes()));
    AddRow(QStringLiteral("Device type"), QString::number(loader.Model));
    AddRow(QStringLiteral("Layers number"), QString::number(loader.LayerCount));
    AddRow(QStringLiteral("MSR tracks"), Tracks(loader));
    AddRow(QStringLiteral("Keys number"), QString::number(loader.KeyCount));
    AddRow(QStringLiteral("Keylock positions number"), QString::number(loader.PosCount));
    shortingsCaption_ = QStringLiteral("Shortings on the plate");
}

// Memory size and key count come from the loader here too; model, layers, tracks and keylock
// positions come from the program.
void TKeyboardReport::FillFullReport(const TDeviceInfo& program, const TDeviceInfo& loader,
                                     const TKeyboardMode& mode) {
    CheckShortings(loader);
    rows_.clear();
    AddRow(QStringLiteral("Program version"), program.VersionText);
    AddRow(QStringLiteral("Loader version"), loader.VersionText);
    AddRow(QStringLiteral("Memory size, bytes"), QString::number(loader.MemoryBytes()));
    AddRow(QStringLiteral("Device type"), QString::number(program.Model));
    AddRow(QStringLiteral("Layers number"), QString::number(program.LayerCount));
    AddRow(QStringLiteral("MSR tracks"), Tracks(program));
    AddRow(QStringLiteral("Keys number"), QString::number(loader.KeyCount));
    AddRow(QStringLiteral("Keylock positions number"), QString::number(program.PosCount));
    shortingsCaption_ = QStringLiteral("Shortings on the plate");
    layoutError_ = !mode.LayoutValid;
    statusText_ = mode.LayoutValid
                      ? QStringLiteral("Layout is correct")
                      : QStringLiteral("Layout is corrupted or layout version mismatch");
}

QStringList TKeyboardReport::Lines() const {
    const auto line = [](const QString& caption, const QString& value) {
        // Captions are padded to 27 characters so that the colons line up; a longer caption would
        // be kept whole.
        return QStringLiteral(" %1: %2").arg(caption.leftJustified(27), value);
    };
    QStringList lines{Rule, QStringLiteral(" Device info"), Rule};
    for (const TRow& row : rows_)
        lines << line(row.first, row.second);
    lines << line(shortingsCaption_, shortingsValue_);
    lines << QString() << QStringLiteral(" ") + statusText_ << Rule;
    return lines;
}
