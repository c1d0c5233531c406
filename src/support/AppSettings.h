#pragma once

#include "support/FontValue.h"
#include "support/LogFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>

// The process-wide user preferences, kept in an INI file. Loading and saving never fail
// their caller: problems are written to the log and the defaults stand in.
class TAppSettings {
public:
    struct TMruEntry {
        QString FileName;
        int Filter = 0;
        bool operator==(const TMruEntry&) const = default;
    };

    // ~/.config/tastix/tastix.ini (the user's configuration directory).
    static QString DefaultFileName();

    // Loads the file at once; `log` is the log the settings switch on and off.
    explicit TAppSettings(QString fileName = DefaultFileName(),
                          TLogFile& log = TLogFile::Instance());
    TAppSettings(const TAppSettings&) = delete;
    TAppSettings& operator=(const TAppSettings&) = delete;

    static TAppSettings& Instance();

    QString FileName() const;
    void SetFileName(const QString& fileName);

    // Back to the defaults (which also disables the log), then whatever the file holds.
    void LoadSettings() noexcept;
    // Writes every value and the recent files; false when the file could not be written.
    bool SaveSettings() noexcept;

    int DockPanelHeight() const;
    void SetDockPanelHeight(int height);
    bool MessageFormDocked() const;
    void SetMessageFormDocked(bool docked);
    QString DeviceName() const;
    void SetDeviceName(const QString& name);
    int KeyboardID() const;
    void SetKeyboardID(int id);
    bool SaveBeforeUpload() const;
    void SetSaveBeforeUpload(bool save);
    bool CheckUpdateOnLoad() const;
    void SetCheckUpdateOnLoad(bool check);
    int ViewMode() const;
    void SetViewMode(int mode);
    // The windows' font; without a name (the default) the desktop's.
    TFontValue Font() const;
    void SetFont(const TFontValue& font);

    // Keyboards named by their node, each treated like an enumerated one (separated by ";").
    QStringList DevicePaths() const;
    void SetDevicePaths(const QStringList& paths);
    // The PS/2 filter driver's control node.
    QString PS2DevicePath() const;
    void SetPS2DevicePath(const QString& path);
    static QString DefaultPS2DevicePath() { return QStringLiteral("/dev/mvkbddrv"); }
    // Read back what was written to a keyboard and compare it byte for byte.
    bool VerifyAfterWrite() const;
    void SetVerifyAfterWrite(bool verify);
    // Ask before a binary image drops the layout's pictures and key notes.
    bool AskBinarySave() const;
    void SetAskBinarySave(bool ask);
    // Keep the layout a keyboard holds before it is overwritten.
    bool BackupBeforeWrite() const;
    void SetBackupBeforeWrite(bool backup);
    // Where error reports are mailed.
    QString ReportAddress() const;
    void SetReportAddress(const QString& address);
    static QString DefaultReportAddress() { return QStringLiteral("support@tastix.org"); }
    // The update server's base address and the page new versions are downloaded from; no
    // server runs yet, so both are empty until set.
    QString UpdateBaseUrl() const;
    void SetUpdateBaseUrl(const QString& url);
    QString UpdateDownloadPage() const;
    void SetUpdateDownloadPage(const QString& url);
    // The windows' language: "" follows the system, else "en" or "ru". Read at start-up.
    QString Language() const;
    void SetLanguage(const QString& language);
    // The windows' colours: "system" (the desktop's), "light" or "dark". Read at start-up and
    // applied again when the settings dialog changes it.
    QString Theme() const;
    void SetTheme(const QString& theme);
    static QStringList Themes() {
        return {QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")};
    }

    // These two live in the log object; the settings only carry them to and from the file.
    bool LogEnabled() const;
    void SetLogEnabled(bool enabled);
    QString LogFileName() const;
    void SetLogFileName(const QString& fileName);
    // What the settings dialog's defaults button restores.
    bool DefaultLogEnabled() const { return false; }
    QString DefaultLogFileName() const;

    // The key grid's current layer, shared by all views while the program runs; not stored.
    int CurrentLayer() const;
    void SetCurrentLayer(int layer);
    static constexpr int LayerCount = 4;

    QList<TMruEntry> Mru() const;
    void SetMru(const QList<TMruEntry>& entries);

    // What was searched for and replaced with in the find and replace dialogs, newest first.
    QStringList FindHistory() const;
    void SetFindHistory(const QStringList& texts);
    QStringList ReplaceFindHistory() const;
    void SetReplaceFindHistory(const QStringList& texts);
    QStringList ReplaceToHistory() const;
    void SetReplaceToHistory(const QStringList& texts);
    static constexpr int MaxHistoryCount = 20;

private:
    static TFontValue DefaultFont();
    // What the values of a stored font complete: the classic "MS Sans Serif, 8".
    static TFontValue StoredFontBasis();

    struct TValues {
        int DockPanelHeight = 0;
        bool MessageFormDocked = false;
        QString DeviceName = QStringLiteral("PS/2 keyboard by Morvena");
        int KeyboardID = 1;
        bool SaveBeforeUpload = false;
        bool CheckUpdateOnLoad = true;
        int ViewMode = 0;
        TFontValue Font = DefaultFont();
        QStringList DevicePaths;
        QString PS2DevicePath = DefaultPS2DevicePath();
        bool VerifyAfterWrite = true;
        bool AskBinarySave = true;
        bool BackupBeforeWrite = true;
        QString ReportAddress = DefaultReportAddress();
        QString UpdateBaseUrl;
        QString UpdateDownloadPage;
        QString Language;
        QString Theme = QStringLiteral("system");
        QList<TMruEntry> Mru;
        QStringList FindHistory;
        QStringList ReplaceFindHistory;
        QStringList ReplaceToHistory;
    };

    template <class T> T Get(T TValues::*member) const {
        std::lock_guard lock(mutex_);
        return values_.*member;
    }
    template <class T> void Set(T TValues::*member, const T& value) {
        std::lock_guard lock(mutex_);
        values_.*member = value;
    }

    void ReadFile();
    void WriteFile();

    TLogFile& log_;
    mutable std::mutex mutex_;
    QString fileName_;
    TValues values_;
    int currentLayer_ = 0;
};
