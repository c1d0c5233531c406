#include "support/AppSettings.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/ProcessWide.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <limits>
#include <optional>

namespace {

const QString SettingsSection = QStringLiteral("SETTINGS");
const QString MruSection = QStringLiteral("MRU");
const QString FindHistorySection = QStringLiteral("FindHistory");
const QString ReplaceFindHistorySection = QStringLiteral("ReplaceFindHistory");
const QString ReplaceToHistorySection = QStringLiteral("ReplaceToHistory");

QString LoadError(const QString& message) {
    return QStringLiteral("TAppSettings.LoadSettings: ") + message;
}

// Values of one section, read leniently: a value that does not parse keeps its default
// and is reported, as a hand-edited file should not cost the user the rest.
class TIniReader {
public:
    TIniReader(QSettings& ini, TLogFile& log) : ini_(ini), log_(log) {}

    bool Contains(const QString& key) const { return ini_.contains(key); }

    QString String(const QString& key, const QString& fallback) const {
        const QVariant value = ini_.value(key);
        if (!value.isValid())
            return fallback;
        // An unquoted value with commas comes back as a list.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    }

    // The value as a number within [min, max]; nothing when it is missing or invalid,
    // and an invalid one is reported (with `error` when given).
    std::optional<qint64> Number(const QString& key, qint64 min, qint64 max,
                                 const QString& error = QString()) const {
        if (!ini_.contains(key))
            return std::nullopt;
        const QString text = String(key, QString()).trimmed();
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok && value >= min && value <= max)
            return value;
        log_.Error(LoadError(error.isEmpty()
                                 ? QStringLiteral("Invalid value \"%1\" of \"%2\"").arg(text, key)
                                 : error));
        return std::nullopt;
    }

    int Int(const QString& key, int fallback) const {
        return static_cast<int>(
            Number(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                .value_or(fallback));
    }

    // Any non-zero integer reads as true.
    bool Bool(const QString& key, bool fallback) const { return Int(key, fallback ? 1 : 0) != 0; }

private:
    QSettings& ini_;
    TLogFile& log_;
};

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text after "key=" in the section, as written; nothing when the key is absent or its
// value is quoted (which the INI reader reads right). The INI reader takes an unquoted ";"
// for the start of a comment, so "DevicePaths=a;b" written by hand would lose "b".
std::optional<QString> UnquotedValue(const QByteArray& fileText, const QString& section,
                                     const QString& key) {
    std::optional<QString> value;
    bool inSection = false;
    for (const QString& rawLine : QString::fromUtf8(fileText).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 || line.left(equals).trimmed() != key)
            continue;
        const QString text = line.mid(equals + 1).trimmed();
        if (text.startsWith(QLatin1Char('"')))
            value.reset();
        else
            value = text;
    }
    return value;
}

void WriteAll(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw EError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}

// QSettings parses lazily, headers on the first sync and each section's lines only when
// asked for; the status is complete only after every key has been looked at.
QSettings::Status ParseStatus(QSettings& ini) {
    ini.sync();
    static_cast<void>(ini.allKeys());
    return ini.status();
}

// The scratch folders of saves, in the temporary folder. A save that is killed leaves its
// folder behind; every save removes those older than any save takes.
const QString ScratchPrefix = QStringLiteral("tastix-settings-");

void RemoveAbandonedScratch() {
    const QDateTime abandoned = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QFileInfoList folders =
        QDir(QDir::tempPath())
            .entryInfoList({ScratchPrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        if (folder.lastModified().toUTC() < abandoned)
            QDir(folder.filePath()).removeRecursively();
    }
}

bool ParsesCleanly(const QString& fileName) {
    QSettings ini(fileName, QSettings::IniFormat);
    return ParseStatus(ini) == QSettings::NoError;
}

} // namespace

QString TAppSettings::DefaultFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tastix/tastix.ini");
}

TAppSettings::TAppSettings(QString fileName, TLogFile& log)
    : log_(log), fileName_(std::move(fileName)) {
    LoadSettings();
}

TFontValue TAppSettings::DefaultFont() {
    TFontValue font = StoredFontBasis();
    // No name and no size: the desktop's font.
    font.Name.clear();
    font.Height = 0;
    return font;
}

TFontValue TAppSettings::StoredFontBasis() {
    TFontValue font;
    font.PixelsPerInch = 96;
    font.Charset = 204; // Cyrillic
    font.Color = 0;
    font.Height = -11;
    font.Style = 0;
    font.Name = QStringLiteral("MS Sans Serif");
    return font;
}

TAppSettings& TAppSettings::Instance() {
    return TProcessWide<TAppSettings>::Instance();
}

QString TAppSettings::FileName() const {
    std::lock_guard lock(mutex_);
    return fileName_;
}

void TAppSettings::SetFileName(const QString& fileName) {
    std::lock_guard lock(mutex_);
    fileName_ = fileName;
}

void TAppSettings::LoadSettings() noexcept {
    try {
        log_.Debug(QStringLiteral("TAppSettings.LoadSettings"));
        {
            std::lock_guard lock(mutex_);
            values_ = TValues();
        }
        log_.SetEnabled(DefaultLogEnabled());
        log_.SetFileName(DefaultLogFileName());
        ReadFile();
    } catch (const EError& e) {
        log_.Error(LoadError(e.Message()));
    } catch (const std::exception& e) {
        log_.Error(LoadError(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        log_.Error(LoadError(QStringLiteral("Unknown error")));
    }
}

void TAppSettings::ReadFile() {
    const QString fileName = FileName();
    if (!QFileInfo::exists(fileName))
        return; // first start: the defaults stand
    QSettings ini(fileName, QSettings::IniFormat);
    const QSettings::Status status = ParseStatus(ini);
    if (status == QSettings::AccessError)
        throw EError(QStringLiteral("Cannot read the settings file \"%1\"").arg(fileName));
    // A damaged file still yields the lines that could be read; report it after them.
    const bool damaged = status == QSettings::FormatError;

    TIniReader reader(ini, log_);
    TValues values;
    ini.beginGroup(SettingsSection);
    values.DockPanelHeight = reader.Int(QStringLiteral("DockPanelHeight"), values.DockPanelHeight);
    values.MessageFormDocked =
        reader.Bool(QStringLiteral("MessageFormDocked"), values.MessageFormDocked);
    values.DeviceName = reader.String(QStringLiteral("DeviceName"), values.DeviceName);
    values.KeyboardID = reader.Int(QStringLiteral("KeyboardID"), values.KeyboardID);
    values.SaveBeforeUpload =
        reader.Bool(QStringLiteral("SaveBeforeUpload"), values.SaveBeforeUpload);
    values.CheckUpdateOnLoad =
        reader.Bool(QStringLiteral("CheckUpdateOnLoad"), values.CheckUpdateOnLoad);
    values.ViewMode = reader.Int(QStringLiteral("ViewMode"), values.ViewMode);

    // A file that names no font keeps the desktop's. Else this order matters: the size is
    // converted with the stored basis and wins over the height.
    TFontValue& font = values.Font;
    if (reader.Contains(QStringLiteral("FontName")) ||
        reader.Contains(QStringLiteral("FontSize")) ||
        reader.Contains(QStringLiteral("FontHeight"))) {
        font = StoredFontBasis();
        font.PixelsPerInch = static_cast<int>(
            reader.Number(QStringLiteral("FontPixelsPerInch"), 1, std::numeric_limits<int>::max())
                .value_or(font.PixelsPerInch));
        font.Charset = static_cast<quint8>(
            reader.Number(QStringLiteral("FontCharset"), 0, 0xFF).value_or(font.Charset));
        // Colours are stored signed (system colours have the top bit set); unsigned text reads too.
        font.Color = static_cast<quint32>(reader
                                              .Number(QStringLiteral("FontColor"),
                                                      std::numeric_limits<qint32>::min(),
                                                      std::numeric_limits<quint32>::max())
                                              .value_or(font.Color));
        font.Height = reader.Int(QStringLiteral("FontHeight"), font.Height);
        font.SetSize(reader.Int(QStringLiteral("FontSize"), 8));
        font.Style = static_cast<quint8>(
            reader
                .Number(QStringLiteral("FontStyle"), 0, 0xFF, QStringLiteral("Invalid size of set"))
                .value_or(font.Style));
        font.Name = reader.String(QStringLiteral("FontName"), font.Name);
    }

    // Written by hand with or without quotes; the program writes it quoted.
    const QString paths =
        UnquotedValue(ReadAll(fileName), SettingsSection, QStringLiteral("DevicePaths"))
            .value_or(reader.String(QStringLiteral("DevicePaths"), QString()));
    for (const QString& path : paths.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!path.trimmed().isEmpty())
            values.DevicePaths.append(path.trimmed());
    values.PS2DevicePath = reader.String(QStringLiteral("PS2DevicePath"), values.PS2DevicePath);
    values.VerifyAfterWrite =
        reader.Bool(QStringLiteral("VerifyAfterWrite"), values.VerifyAfterWrite);
    values.AskBinarySave = reader.Bool(QStringLiteral("AskBinarySave"), values.AskBinarySave);
    values.BackupBeforeWrite =
        reader.Bool(QStringLiteral("BackupBeforeWrite"), values.BackupBeforeWrite);
    values.ReportAddress = reader.String(QStringLiteral("ReportAddress"), values.ReportAddress);
    values.UpdateBaseUrl = reader.String(QStringLiteral("UpdateBaseUrl"), values.UpdateBaseUrl);
    values.UpdateDownloadPage =
        reader.String(QStringLiteral("UpdateDownloadPage"), values.UpdateDownloadPage);
    values.Language = reader.String(QStringLiteral("Language"), values.Language);
    const QString theme = reader.String(QStringLiteral("Theme"), values.Theme).trimmed().toLower();
    if (Themes().contains(theme))
        values.Theme = theme;
    else
        log_.Error(LoadError(QStringLiteral("Invalid value \"%1\" of \"Theme\"").arg(theme)));

    const bool logEnabled = reader.Bool(QStringLiteral("LogEnabled"), DefaultLogEnabled());
    const QString logFileName = reader.String(QStringLiteral("LogFileName"), DefaultLogFileName());
    ini.endGroup();

    ini.beginGroup(MruSection);
    for (int n = 0; reader.Contains(QStringLiteral("File%1").arg(n)); ++n)
        values.Mru.append({reader.String(QStringLiteral("File%1").arg(n), QString()),
                           reader.Int(QStringLiteral("Filter%1").arg(n), 0)});
    ini.endGroup();

    // Texts stand one per key, so any character (";" is a key name) survives.
    const auto readHistory = [&](const QString& section) {
        QStringList texts;
        ini.beginGroup(section);
        for (int n = 0; n < MaxHistoryCount && reader.Contains(QStringLiteral("Item%1").arg(n));
             ++n)
            texts.append(reader.String(QStringLiteral("Item%1").arg(n), QString()));
        ini.endGroup();
        return texts;
    };
    values.FindHistory = readHistory(FindHistorySection);
    values.ReplaceFindHistory = readHistory(ReplaceFindHistorySection);
    values.ReplaceToHistory = readHistory(ReplaceToHistorySection);

    {
        std::lock_guard lock(mutex_);
        values_ = values;
    }
    // A file of the log folder is the daily file of the day it was saved: today lines go to
    // today's, and that is the name to show.
    const bool dailyFile =
        QFileInfo(logFileName).absolutePath() == QDir(log_.LogDir()).absolutePath();
    log_.SetFileName(dailyFile ? DefaultLogFileName() : logFileName);
    log_.SetEnabled(logEnabled);

    if (damaged)
        throw EError(
            QStringLiteral("The settings file \"%1\" is damaged; the lines that could not be "
                           "read were skipped")
                .arg(fileName));
}

bool TAppSettings::SaveSettings() noexcept {
    const QString prefix = QStringLiteral("TAppSettings.SaveSettings: ");
    try {
        WriteFile();
        return true;
    } catch (const EError& e) {
        log_.Error(prefix + e.Message());
    } catch (const std::exception& e) {
        log_.Error(prefix + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log_.Error(prefix + QStringLiteral("Unknown error"));
    }
    return false;
}

void TAppSettings::WriteFile() {
    const QString fileName = FileName();
    TValues values;
    {
        std::lock_guard lock(mutex_);
        values = values_;
    }

    // QSettings formats the INI text in a scratch copy; only the finished bytes reach the
    // real file, in one atomic step. Starting from the old contents keeps what others
    // wrote into the file, unless those no longer parse.
    RemoveAbandonedScratch();
    QTemporaryDir scratch(QDir::tempPath() + QLatin1Char('/') + ScratchPrefix +
                          QStringLiteral("XXXXXX"));
    if (!scratch.isValid())
        throw EError(
            QStringLiteral("Cannot create a temporary folder: %1").arg(scratch.errorString()));
    QByteArray previous = ReadAll(fileName);
    if (!previous.isEmpty()) {
        const QString probe = scratch.filePath(QStringLiteral("previous.ini"));
        WriteAll(probe, previous);
        if (!ParsesCleanly(probe))
            previous.clear();
    }
    const QString work = scratch.filePath(QStringLiteral("settings.ini"));
    WriteAll(work, previous);
    {
        QSettings ini(work, QSettings::IniFormat);
        ini.beginGroup(SettingsSection);
        ini.setValue(QStringLiteral("DockPanelHeight"), values.DockPanelHeight);
        ini.setValue(QStringLiteral("MessageFormDocked"), int(values.MessageFormDocked));
        ini.setValue(QStringLiteral("DeviceName"), values.DeviceName);
        ini.setValue(QStringLiteral("KeyboardID"), values.KeyboardID);
        ini.setValue(QStringLiteral("SaveBeforeUpload"), int(values.SaveBeforeUpload));
        ini.setValue(QStringLiteral("CheckUpdateOnLoad"), int(values.CheckUpdateOnLoad));
        ini.setValue(QStringLiteral("ViewMode"), values.ViewMode);
        ini.setValue(QStringLiteral("FontPixelsPerInch"), values.Font.PixelsPerInch);
        ini.setValue(QStringLiteral("FontCharset"), values.Font.Charset);
        ini.setValue(QStringLiteral("FontColor"), static_cast<qint32>(values.Font.Color));
        ini.setValue(QStringLiteral("FontHeight"), values.Font.Height);
        ini.setValue(QStringLiteral("FontSize"), values.Font.Size());
        ini.setValue(QStringLiteral("FontStyle"), int(values.Font.Style));
        ini.setValue(QStringLiteral("FontName"), values.Font.Name);
        ini.setValue(QStringLiteral("DevicePaths"), values.DevicePaths.join(QLatin1Char(';')));
        ini.setValue(QStringLiteral("PS2DevicePath"), values.PS2DevicePath);
        ini.setValue(QStringLiteral("VerifyAfterWrite"), int(values.VerifyAfterWrite));
        ini.setValue(QStringLiteral("AskBinarySave"), int(values.AskBinarySave));
        ini.setValue(QStringLiteral("BackupBeforeWrite"), int(values.BackupBeforeWrite));
        ini.setValue(QStringLiteral("ReportAddress"), values.ReportAddress);
        ini.setValue(QStringLiteral("UpdateBaseUrl"), values.UpdateBaseUrl);
        ini.setValue(QStringLiteral("UpdateDownloadPage"), values.UpdateDownloadPage);
        ini.setValue(QStringLiteral("Language"), values.Language);
        ini.setValue(QStringLiteral("Theme"), values.Theme);
        ini.setValue(QStringLiteral("LogEnabled"), int(log_.Enabled()));
        ini.setValue(QStringLiteral("LogFileName"), log_.FileName());
        ini.endGroup();

        // Old entries beyond the current list must not come back on the next load.
        ini.remove(MruSection);
        ini.beginGroup(MruSection);
        for (int n = 0; n < values.Mru.size(); ++n) {
            ini.setValue(QStringLiteral("File%1").arg(n), values.Mru[n].FileName);
            ini.setValue(QStringLiteral("Filter%1").arg(n), values.Mru[n].Filter);
        }
        ini.endGroup();

        const auto writeHistory = [&ini](const QString& section, const QStringList& texts) {
            ini.remove(section);
            ini.beginGroup(section);
            for (int n = 0; n < texts.size() && n < MaxHistoryCount; ++n)
                ini.setValue(QStringLiteral("Item%1").arg(n), texts[n]);
            ini.endGroup();
        };
        writeHistory(FindHistorySection, values.FindHistory);
        writeHistory(ReplaceFindHistorySection, values.ReplaceFindHistory);
        writeHistory(ReplaceToHistorySection, values.ReplaceToHistory);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw EError(QStringLiteral("Cannot format the settings"));
    }

    const QString dir = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(dir))
        throw EError(QStringLiteral("Cannot create the folder \"%1\"").arg(dir));
    QString errorText;
    if (!WriteFileAtomically(fileName, ReadAll(work), errorText))
        throw EError(
            QStringLiteral("Cannot save the settings file \"%1\": %2").arg(fileName, errorText));
}

// clang-format off
int TAppSettings::DockPanelHeight() const { return Get(&TValues::DockPanelHeight); }
void TAppSettings::SetDockPanelHeight(int height) { Set(&TValues::DockPanelHeight, height); }
bool TAppSettings::MessageFormDocked() const { return Get(&TValues::MessageFormDocked); }
void TAppSettings::SetMessageFormDocked(bool docked) { Set(&TValues::MessageFormDocked, docked); }
QString TAppSettings::DeviceName() const { return Get(&TValues::DeviceName); }
void TAppSettings::SetDeviceName(const QString& name) { Set(&TValues::DeviceName, name); }
int TAppSettings::KeyboardID() const { return Get(&TValues::KeyboardID); }
void TAppSettings::SetKeyboardID(int id) { Set(&TValues::KeyboardID, id); }
bool TAppSettings::SaveBeforeUpload() const { return Get(&TValues::SaveBeforeUpload); }
void TAppSettings::SetSaveBeforeUpload(bool save) { Set(&TValues::SaveBeforeUpload, save); }
bool TAppSettings::CheckUpdateOnLoad() const { return Get(&TValues::CheckUpdateOnLoad); }
void TAppSettings::SetCheckUpdateOnLoad(bool check) { Set(&TValues::CheckUpdateOnLoad, check); }
int TAppSettings::ViewMode() const { return Get(&TValues::ViewMode); }
void TAppSettings::SetViewMode(int mode) { Set(&TValues::ViewMode, mode); }
TFontValue TAppSettings::Font() const { return Get(&TValues::Font); }
void TAppSettings::SetFont(const TFontValue& font) { Set(&TValues::Font, font); }
QList<TAppSettings::TMruEntry> TAppSettings::Mru() const { return Get(&TValues::Mru); }
void TAppSettings::SetMru(const QList<TMruEntry>& entries) { Set(&TValues::Mru, entries); }
QStringList TAppSettings::FindHistory() const { return Get(&TValues::FindHistory); }
void TAppSettings::SetFindHistory(const QStringList& texts) { Set(&TValues::FindHistory, texts); }
QStringList TAppSettings::ReplaceFindHistory() const { return Get(&TValues::ReplaceFindHistory); }
void TAppSettings::SetReplaceFindHistory(const QStringList& texts) { Set(&TValues::ReplaceFindHistory, texts); }
QStringList TAppSettings::ReplaceToHistory() const { return Get(&TValues::ReplaceToHistory); }
void TAppSettings::SetReplaceToHistory(const QStringList& texts) { Set(&TValues::ReplaceToHistory, texts); }
QStringList TAppSettings::DevicePaths() const { return Get(&TValues::DevicePaths); }
void TAppSettings::SetDevicePaths(const QStringList& paths) { Set(&TValues::DevicePaths, paths); }
QString TAppSettings::PS2DevicePath() const { return Get(&TValues::PS2DevicePath); }
void TAppSettings::SetPS2DevicePath(const QString& path) { Set(&TValues::PS2DevicePath, path); }
bool TAppSettings::VerifyAfterWrite() const { return Get(&TValues::VerifyAfterWrite); }
void TAppSettings::SetVerifyAfterWrite(bool verify) { Set(&TValues::VerifyAfterWrite, verify); }
bool TAppSettings::AskBinarySave() const { return Get(&TValues::AskBinarySave); }
void TAppSettings::SetAskBinarySave(bool ask) { Set(&TValues::AskBinarySave, ask); }
bool TAppSettings::BackupBeforeWrite() const { return Get(&TValues::BackupBeforeWrite); }
void TAppSettings::SetBackupBeforeWrite(bool backup) { Set(&TValues::BackupBeforeWrite, backup); }
QString TAppSettings::ReportAddress() const { return Get(&TValues::ReportAddress); }
void TAppSettings::SetReportAddress(const QString& address) { Set(&TValues::ReportAddress, address); }
QString TAppSettings::UpdateBaseUrl() const { return Get(&TValues::UpdateBaseUrl); }
void TAppSettings::SetUpdateBaseUrl(const QString& url) { Set(&TValues::UpdateBaseUrl, url); }
QString TAppSettings::UpdateDownloadPage() const { return Get(&TValues::UpdateDownloadPage); }
void TAppSettings::SetUpdateDownloadPage(const QString& url) { Set(&TValues::UpdateDownloadPage, url); }
QString TAppSettings::Language() const { return Get(&TValues::Language); }
void TAppSettings::SetLanguage(const QString& language) { Set(&TValues::Language, language); }
QString TAppSettings::Theme() const { return Get(&TValues::Theme); }
void TAppSettings::SetTheme(const QString& theme) { Set(&TValues::Theme, theme); }
// clang-format on

bool TAppSettings::LogEnabled() const {
    return log_.Enabled();
}

void TAppSettings::SetLogEnabled(bool enabled) {
    log_.SetEnabled(enabled);
}

QString TAppSettings::LogFileName() const {
    return log_.FileName();
}

void TAppSettings::SetLogFileName(const QString& fileName) {
    log_.SetFileName(fileName);
}

QString TAppSettings::DefaultLogFileName() const {
    return log_.DefaultFileName();
}

int TAppSettings::CurrentLayer() const {
    std::lock_guard lock(mutex_);
    return currentLayer_;
}

void TAppSettings::SetCurrentLayer(int layer) {
    std::lock_guard lock(mutex_);
    currentLayer_ = qBound(0, layer, LayerCount - 1);
}
