/*
 * Builds what the commands share from the global paths, on first use. Settings come first, because
 * they may redirect the process-wide log; then comes the keyboard manager, which is handed the
 * settings, the log and the device options. Both objects are kept and returned again by later
 * calls. The layout helpers rest on them: they pick a format by option or file extension, then
 * create or fill a layout through the manager. Device options have to be set before anything here
 * asks for the manager, since they are read while it is built.
 */
#include "app/cli/CliContext.h"

#include "app/cli/CliLogCapture.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "sim/SimModel.h"
#include "support/AppSettings.h"
#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFileInfo>

namespace {

struct TFormatName {
    QLatin1String Name;
    quint16 Version; // 0 for the XML file
};

// Format() searches this table by lower-case name; version 0 sends it to XmlFormat() instead of a
// lookup among the binary formats.
constexpr TFormatName FormatNames[] = {
    {QLatin1String("xml"), 0},
    {QLatin1String("bin30"), 0x020B},
    {QLatin1String("bin28"), 0x0200},
    {QLatin1String("bin13"), 0x0100},
};

// Looks only at the text after the last dot, in any letter case, so "a.b.XML" gives xml. Any other
// extension, or none, is an error that names the option to use.
QString FormatNameForExtension(const QString& fileName, const QString& optionName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return QStringLiteral("xml");
    if (suffix == QLatin1String("bin"))
        return QStringLiteral("bin30");
    throw EError(QStringLiteral("Cannot tell the format of \"%1\" from its extension: name it "
                                "with %2 (xml, bin30, bin28 or bin13)")
                     .arg(fileName, optionName));
}

} // namespace

TSimModel TCliContext::SimulatedModel() {
    if (paths_.SimModel.isEmpty())
        return {};
    // The leading :: picks the free function; without it the name would mean this member.
    return SimModelOf(::SimulatedModel(Manager().Keyboards(), paths_.SimModel));
}

TCliContext::TCliContext(QTextStream& out, QTextStream& err, TPaths paths)
    : out_(out), err_(err), paths_(std::move(paths)) {}

// Defined here because the unique_ptr members need complete types to delete. manager_ is destroyed
// before settings_, which it was built with.
TCliContext::~TCliContext() = default;

void TCliContext::Warn(const QString& text) const {
    err_ << "tastix-cli: warning: " << text << Qt::endl;
}

TKeyboardManager& TCliContext::Manager() {
    if (manager_)
        return *manager_;
    if (!paths_.DataDir.isEmpty() && !QFileInfo(paths_.DataDir).isDir())
        throw EError(QStringLiteral("Data folder \"%1\" does not exist").arg(paths_.DataDir));

    TLogFile& log = TLogFile::Instance();
    TAppSettings& settings = Settings();
    auto manager =
        std::make_unique<TKeyboardManager>(DataPaths::DataDir(paths_.DataDir), settings, log,
                                           SystemDeviceSource(settings, log, deviceOptions_));
    // What went wrong while reading the data is logged; the user of a command line sees it.
    QStringList problems;
    {
        const TCliLogCapture capture(log, problems);
        manager->LoadData();
    }
    for (const QString& problem : problems)
        Warn(QString(problem).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    // Stored only after loading has finished, so an exception above leaves manager_ empty and the
    // next call starts again.
    manager_ = std::move(manager);
    return *manager_;
}

TAppSettings& TCliContext::Settings() {
    if (settings_)
        return *settings_;
    // The formats log through the process-wide log, so that is the one to point elsewhere.
    TLogFile& log = TLogFile::Instance();
    // Must come before the settings are created, since they are given this log.
    if (!paths_.LogDir.isEmpty())
        log.SetLogDir(QFileInfo(paths_.LogDir).absoluteFilePath());
    settings_ = std::make_unique<TAppSettings>(
        paths_.SettingsFile.isEmpty() ? TAppSettings::DefaultFileName() : paths_.SettingsFile, log);
    return *settings_;
}

QCommandLineOption FormatOption(const QString& name, const QString& what) {
    return {name,
            QStringLiteral("Format of %1: xml, bin30, bin28 or bin13; by default the file's "
                           "extension tells (.xml: xml, .bin: bin30).")
                .arg(what),
            QStringLiteral("format")};
}

// The option wins over the extension, and an unknown name throws without building the manager. For
// example, "BIN28" becomes bin28, matches version 0x0200 and goes to FormatForVersion().
TKBLayoutFormat& TCliContext::Format(const QString& fileName, const QCommandLineParser& parser,
                                     const QString& optionName) {
    const QString name = parser.value(optionName);
    const QString wanted = name.isEmpty()
                               ? FormatNameForExtension(fileName, QStringLiteral("--") + optionName)
                               : name.toLower();
    for (const TFormatName& format : FormatNames) {
        if (wanted != format.Name)
            continue;
        TKeyboardManager& manager = Manager();
        return format.Version == 0 ? manager.XmlFormat()
                                   : manager.BinFormats().FormatForVersion(format.Version);
    }
    throw EError(QStringLiteral("Unknown format \"%1\": use xml, bin30, bin28 or bin13").arg(name));
}

TKBLayout& TCliContext::LoadLayout(const QString& fileName, const QCommandLineParser& parser,
                                   const QString& optionName) {
    // Settled first, so a format that cannot be told throws before a layout is created.
    TKBLayoutFormat& format = Format(fileName, parser, optionName);
    // Bound to the default model first, as the program's own documents are; the file then
    // names its model.
    TKBLayout* layout = Manager().CreateLayout();
    format.LoadFromFile(*layout, fileName);
    return *layout;
}

TKBLayout& TCliContext::NewLayout(const QString& modelID) {
    TKeyboardManager& manager = Manager();
    if (modelID.isEmpty())
        return *manager.CreateLayout();
    bool ok = false;
    // The whole text must be a decimal number: "12a" clears ok and is refused, not read as 12.
    const int id = modelID.toInt(&ok);
    if (!ok)
        throw EError(QStringLiteral("Invalid model ID \"%1\"").arg(modelID));
    TKeyboard* keyboard = manager.Keyboards().ItemByID(id);
    TKBLayout* layout = manager.Layouts().Add();
    layout->SetKeyboard(keyboard);
    return *layout;
}
