/*
 * Tests how TAppSettings reads and writes its INI file, using a real file in a temporary folder. A
 * test starts from no file or from INI text written by hand, loads the settings, then compares the
 * values, the logged errors and the text or keys left on disk. Load() builds a new object, so
 * anything that survives from one load to the next went through the file or through the shared
 * log_, whose switch and file name the settings also drive. The fixture listens to that log, and
 * the lines it collects show which values were rejected and why.
 */
#include "support/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class AppSettingsTest : public testing::Test {
protected:
    // The listener is set in the body, when heard_ has already been constructed. It receives lines
    // even while the log is disabled, so tests can check errors without enabling the log file.
    AppSettingsTest() : log_(dir_.filePath(QStringLiteral("Logs"))) {
        log_.SetOnLog([this](const QString& text) { heard_.append(text); });
    }

    // Neither config nor config/tastix exists in a new temporary folder. WriteIni() creates them,
    // and a test that saves without it relies on SaveSettings() to do so.
    QString IniPath() const { return dir_.filePath(QStringLiteral("config/tastix/tastix.ini")); }

    // Replaces the whole file, since WriteOnly truncates. The QFile closes at the end of the
    // scope, so a following Load() sees the complete text. A failed ASSERT_TRUE leaves only this
    // helper, not the test that called it.
    void WriteIni(const QByteArray& text) {
        QDir().mkpath(QFileInfo(IniPath()).absolutePath());
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Gives an empty array when the file cannot be opened, so a check that some text is absent
    // means something only after a save that is known to have succeeded.
    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Nothing is carried over from an earlier object except the file and the state of log_.
    // Loading also resets or applies the log's switch and name, so a second Load() changes what
    // the first object's log does.
    std::unique_ptr<TAppSettings> Load() { return std::make_unique<TAppSettings>(IniPath(), log_); }

    // Collects errors since the start of the test. heard_ is not cleared between loads, so
    // expected counts add up and a check for no errors has to come before the step that provokes
    // one.
    QStringList Errors() const { return heard_.filter(QStringLiteral("[ERROR] ")); }

    // Uses only EXPECT macros, so one run reports each default that differs instead of stopping at
    // the first. The log checks depend on loading having reset log_.
    static void ExpectDefaults(const TAppSettings& settings) {
        EXPECT_EQ(settings.DockPanelHeight(), 0);
        EXPECT_FALSE(settings.MessageFormDocked());
        EXPECT_EQ(settings.DeviceName(), QStringLiteral("PS/2 keyboard by Morvena"));
        EXPECT_EQ(settings.KeyboardID(), 1);
        EXPECT_FALSE(settings.SaveBeforeUpload());
        EXPECT_TRUE(settings.CheckUpdateOnLoad());
        EXPECT_EQ(settings.ViewMode(), 0);
        const TFontValue font = settings.Font();
        EXPECT_EQ(font.PixelsPerInch, 96);
        EXPECT_EQ(font.Charset, 204);
        EXPECT_EQ(font.Color, 0u);
        // No name and no size: the desktop's font.
        EXPECT_EQ(font.Height, 0);
        EXPECT_EQ(font.Style, 0);
        EXPECT_TRUE(font.Name.isEmpty());
        EXPECT_FALSE(settings.LogEnabled());
        EXPECT_EQ(settings.LogFileName(), settings.DefaultLogFileName());
        EXPECT_TRUE(settings.Mru().isEmpty());
    }

    // dir_ must stay declared before log_: members are constructed in declaration order, and the
    // log's folder name is built from dir_'s path.
    QTemporaryDir dir_;
    TLogFile log_;
    QStringList heard_;
};

TEST_F(AppSettingsTest, MissingFileGivesDefaultsAndSaveWritesEveryKey) {
    log_.SetEnabled(true); // loading switches the log back to its defaults
    auto settings = Load();
    ExpectDefaults(*settings);
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_TRUE(heard_.contains(QStringLiteral("[DEBUG] TAppSettings.LoadSettings")));
    // Loading alone must not create the file; only saving does.
    EXPECT_FALSE(QFileInfo::exists(IniPath()));

    ASSERT_TRUE(settings->SaveSettings());
    QSettings ini(IniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SETTINGS"));
    QStringList keys = ini.childKeys();
    keys.sort();
    // Compared exactly after sorting both lists, so order does not matter, but a key added to or
    // dropped from the saved file must be changed here as well.
    QStringList expected = {
        QStringLiteral("DockPanelHeight"),    QStringLiteral("MessageFormDocked"),
        QStringLiteral("DeviceName"),         QStringLiteral("KeyboardID"),
        QStringLiteral("SaveBeforeUpload"),   QStringLiteral("CheckUpdateOnLoad"),
        QStringLiteral("ViewMode"),           QStringLiteral("FontPixelsPerInch"),
        QStringLiteral("FontCharset"),        QStringLiteral("FontColor"),
        QStringLiteral("FontHeight"),         QStringLiteral("FontSize"),
        QStringLiteral("FontStyle"),          QStringLiteral("FontName"),
        QStringLiteral("LogEnabled"),         QStringLiteral("LogFileName"),
        QStringLiteral("DevicePaths"),        QStringLiteral("PS2DevicePath"),
        QStringLiteral("VerifyAfterWrite"),   QStringLiteral("BackupBeforeWrite"),
        QStringLiteral("ReportAddress"),      QStringLiteral("UpdateBaseUrl"),
        QStringLiteral("UpdateDownloadPage"), QStringLiteral("AskBinarySave"),
        QStringLiteral("Language"),           QStringLiteral("Theme")};
    expected.sort();
    EXPECT_EQ(keys, expected);
    // Booleans as "1"/"0", as the file format has them.
    EXPECT_TRUE(ReadIni().contains("CheckUpdateOnLoad=1"));
    EXPECT_TRUE(ReadIni().contains("MessageFormDocked=0"));
}

TEST_F(AppSettingsTest, DeviceAndWriteSafetySettingsRoundTrip) {
    auto settings = Load();
    EXPECT_TRUE(settings->DevicePaths().isEmpty());
    EXPECT_EQ(settings->PS2DevicePath(), QStringLiteral("/dev/mvkbddrv"));
    EXPECT_TRUE(settings->VerifyAfterWrite());
    EXPECT_TRUE(settings->BackupBeforeWrite());
    // No update server is shipped: both addresses start empty.
    EXPECT_TRUE(settings->UpdateBaseUrl().isEmpty());
    EXPECT_TRUE(settings->UpdateDownloadPage().isEmpty());
    settings->SetUpdateBaseUrl(QStringLiteral("https://updates.example/"));
    settings->SetUpdateDownloadPage(QStringLiteral("https://example/download"));
    EXPECT_TRUE(settings->Language().isEmpty()); // the system's language
    settings->SetLanguage(QStringLiteral("ru"));
    settings->SetDevicePaths({QStringLiteral("/dev/hidraw3"), QStringLiteral("/tmp/n/hidraw0")});
    settings->SetPS2DevicePath(QStringLiteral("/tmp/n/mvkbddrv"));
    // Both switches are saved as the opposite of their defaults. If a key were lost on the way,
    // the reloaded object would show true and the test would fail.
    settings->SetVerifyAfterWrite(false);
    settings->SetBackupBeforeWrite(false);
    ASSERT_TRUE(settings->SaveSettings());

    auto reloaded = Load();
    EXPECT_EQ(reloaded->DevicePaths(),
              QStringList({QStringLiteral("/dev/hidraw3"), QStringLiteral("/tmp/n/hidraw0")}));
    EXPECT_EQ(reloaded->PS2DevicePath(), QStringLiteral("/tmp/n/mvkbddrv"));
    EXPECT_FALSE(reloaded->VerifyAfterWrite());
    EXPECT_FALSE(reloaded->BackupBeforeWrite());
    EXPECT_EQ(reloaded->UpdateBaseUrl(), QStringLiteral("https://updates.example/"));
    EXPECT_EQ(reloaded->UpdateDownloadPage(), QStringLiteral("https://example/download"));
    EXPECT_EQ(reloaded->Language(), QStringLiteral("ru"));
}

// The list as users write it: ";" starts a comment for the INI reader unless quoted.
TEST_F(AppSettingsTest, DevicePathsAsUsersWriteThem) {
    const QStringList two{QStringLiteral("/dev/hidraw3"), QStringLiteral("sim:/tmp/a b.json")};
    // The cases cover the bare list, blanks around the separators with a trailing one, the quoted
    // form, a single path and an empty value. The blank inside "a b.json" must survive the
    // trimming, and the trailing separator must not add an empty path.
    const struct {
        QByteArray line;
        QStringList paths;
    } cases[] = {
        {"DevicePaths=/dev/hidraw3;sim:/tmp/a b.json", two},
        {"DevicePaths = /dev/hidraw3 ; sim:/tmp/a b.json ;", two},
        {"DevicePaths=\"/dev/hidraw3;sim:/tmp/a b.json\"", two},
        {"DevicePaths=/dev/hidraw3", {QStringLiteral("/dev/hidraw3")}},
        {"DevicePaths=", {}},
    };
    for (const auto& c : cases) {
        // The same key in [Other] must be ignored, and ViewMode after the tested line shows that
        // the reader goes on correctly with the rest of the section.
        WriteIni("[Other]\nDevicePaths=elsewhere;too\n[SETTINGS]\nKeyboardID=3\n" + c.line +
                 "\nViewMode=1\n");
        auto settings = Load();
        EXPECT_EQ(settings->DevicePaths(), c.paths) << c.line.toStdString();
        EXPECT_EQ(settings->ViewMode(), 1);

        // Written back quoted, which both the INI reader and a hand-editing user read.
        ASSERT_TRUE(settings->SaveSettings());
        EXPECT_EQ(Load()->DevicePaths(), c.paths) << c.line.toStdString();
        // Quoting is checked only where a separator is present; without quotes, an INI reader
        // would keep "/dev/hidraw3" and drop the rest as a comment.
        if (c.paths.size() > 1) {
            EXPECT_TRUE(ReadIni().contains("DevicePaths=\"" + c.paths.join(u';').toUtf8() + '"'))
                << ReadIni().toStdString();
        }
        // Reads the value with plain QSettings, independently of the parsing in TAppSettings. The
        // blanks and the trailing separator of the second case are gone by now, so the value
        // equals the joined list.
        QSettings ini(IniPath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("SETTINGS/DevicePaths")).toString(), c.paths.join(u';'));
    }
}

TEST_F(AppSettingsTest, FileWithoutSettingsSectionGivesDefaults) {
    // Both values differ from the defaults of 1 and true, so a read from the wrong section would
    // be caught by ExpectDefaults().
    WriteIni("[Other]\nKeyboardID=7\nCheckUpdateOnLoad=0\n");
    auto settings = Load();
    ExpectDefaults(*settings);
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(AppSettingsTest, RoundTrip) {
    auto settings = Load();
    settings->SetDockPanelHeight(150);
    settings->SetMessageFormDocked(true);
    settings->SetDeviceName(QStringLiteral("USB keyboard, 64 keys"));
    settings->SetKeyboardID(12);
    settings->SetSaveBeforeUpload(true);
    settings->SetCheckUpdateOnLoad(false);
    settings->SetViewMode(2);
    TFontValue font = settings->Font();
    font.PixelsPerInch = 120;
    font.Charset = 0;
    font.Color = 0x80000008; // a system colour: top bit set
    // PixelsPerInch has to be set first, because SetSize() turns points into a height with it: 10
    // * 120 / 72 is 16.7, stored as -17. At the default 96 the height would be -13, which reads
    // back as 8 points at 120.
    font.SetSize(10);
    font.Style = fsBold | fsUnderline;
    font.Name = QStringLiteral("DejaVu Sans");
    settings->SetFont(font);
    settings->SetLogEnabled(true);
    settings->SetLogFileName(QStringLiteral("/var/tmp/custom.log"));
    const QList<TAppSettings::TMruEntry> mru = {{QStringLiteral("/home/u/a b.xml"), 1},
                                                {QStringLiteral("/home/u/c.bin"), 3}};
    settings->SetMru(mru);
    ASSERT_TRUE(settings->SaveSettings());

    // A second log that starts with its own defaults. log_ was already switched on by the setters
    // above, so loading into it could not show that the log switch and name came from the file.
    TLogFile otherLog(dir_.filePath(QStringLiteral("Logs2")));
    TAppSettings loaded(IniPath(), otherLog);
    EXPECT_EQ(loaded.DockPanelHeight(), 150);
    EXPECT_TRUE(loaded.MessageFormDocked());
    EXPECT_EQ(loaded.DeviceName(), QStringLiteral("USB keyboard, 64 keys"));
    EXPECT_EQ(loaded.KeyboardID(), 12);
    EXPECT_TRUE(loaded.SaveBeforeUpload());
    EXPECT_FALSE(loaded.CheckUpdateOnLoad());
    EXPECT_EQ(loaded.ViewMode(), 2);
    EXPECT_EQ(loaded.Font(), font);
    EXPECT_TRUE(otherLog.Enabled());
    EXPECT_EQ(otherLog.FileName(), QStringLiteral("/var/tmp/custom.log"));
    EXPECT_EQ(loaded.Mru(), mru);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AppSettingsTest, SearchHistoriesKeepAnyTextAndTheirOrder) {
    auto settings = Load();
    // Semicolons, commas and quotes all have a meaning in an INI value, so these entries come back
    // intact only if they are escaped or quoted on saving.
    const QStringList find = {QStringLiteral("+; -;"), QStringLiteral("ENTER, \"TAB\"")};
    settings->SetFindHistory(find);
    settings->SetReplaceFindHistory({QStringLiteral("lshift")});
    // The empty second entry is a real one and must be kept, not dropped as missing.
    settings->SetReplaceToHistory({QStringLiteral("+RShift"), QString()});
    ASSERT_TRUE(settings->SaveSettings());
    settings->SetFindHistory({QStringLiteral("one")}); // fewer entries: no old ones come back
    ASSERT_TRUE(settings->SaveSettings());

    TAppSettings loaded(IniPath(), log_);
    EXPECT_EQ(loaded.FindHistory(), QStringList{QStringLiteral("one")});
    EXPECT_EQ(loaded.ReplaceFindHistory(), QStringList{QStringLiteral("lshift")});
    EXPECT_EQ(loaded.ReplaceToHistory(), (QStringList{QStringLiteral("+RShift"), QString()}));
    // The first save of this list was overwritten before being read, so it is stored once more to
    // check its special characters and its order.
    settings->SetFindHistory(find);
    ASSERT_TRUE(settings->SaveSettings());
    EXPECT_EQ(TAppSettings(IniPath(), log_).FindHistory(), find);
}

TEST_F(AppSettingsTest, SavedLogFileNameIsTheLogsCurrentFile) {
    auto settings = Load();
    settings->SetLogEnabled(true);
    // The daily file is opened by the first line written, not by the switch, so this line has to
    // come before the save for the log to have a current file.
    log_.Debug(QStringLiteral("opens the daily file"));
    ASSERT_TRUE(log_.IsOpen());
    ASSERT_TRUE(settings->SaveSettings());
    QSettings ini(IniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("SETTINGS/LogFileName")).toString(), log_.FileName());
    EXPECT_EQ(log_.FileName(), log_.DailyFileName(QDate::currentDate()));
}

// The name shown is the file the lines go to: today's daily file, also when the settings were
// saved on another day or by a version that named the folder's "tastix.log".
TEST_F(AppSettingsTest, TheLogFileNameIsTodaysDailyFile) {
    const QString today = log_.DailyFileName(QDate::currentDate());
    EXPECT_EQ(Load()->LogFileName(), today);
    EXPECT_TRUE(QFileInfo(today).fileName().startsWith(QStringLiteral("tastix_")));
    // Both stored names lie in the log's own folder and are replaced by today's name on loading. A
    // path elsewhere, such as the one in RoundTrip, is kept as it was stored.
    for (const QString& stored :
         {QStringLiteral("tastix_17.12.2020.log"), QStringLiteral("tastix.log")}) {
        WriteIni("[SETTINGS]\nLogFileName=" + (log_.LogDir() + u'/' + stored).toUtf8() + "\n");
        EXPECT_EQ(Load()->LogFileName(), today) << stored.toStdString();
    }
}

TEST_F(AppSettingsTest, SizeWinsOverHeightWithTheStoredBasis) {
    // The stored height and size disagree on purpose: -40 at 120 dpi would be 24 points, so the
    // result shows which one was used.
    WriteIni("[SETTINGS]\nFontPixelsPerInch=120\nFontHeight=-40\nFontSize=9\nFontName=X\n");
    const TFontValue font = Load()->Font();
    EXPECT_EQ(font.PixelsPerInch, 120);
    EXPECT_EQ(font.Height, -15); // 9 pt at 120 dpi, not the stored -40
    EXPECT_EQ(font.Size(), 9);

    // Without FontPixelsPerInch the basis is 96, so 8 * 96 / 72 = 10.67 is rounded to 11. This
    // differs from a file with no font keys, where the height stays 0.
    WriteIni("[SETTINGS]\nFontHeight=-40\n"); // no size: the default 8 pt still wins
    EXPECT_EQ(Load()->Font().Height, -11);
}

TEST_F(AppSettingsTest, LenientValues) {
    // Mixes values that are accepted after some tidying with values that are refused. One bad
    // value must not stop the reading of those after it.
    WriteIni("[SETTINGS]\n"
             "MessageFormDocked=5\n"  // any non-zero integer is true
             "SaveBeforeUpload=yes\n" // not a number: default, reported
             "KeyboardID= 3 \n"
             "ViewMode=abc\n"
             "FontPixelsPerInch=0\n" // would divide by zero
             "FontStyle=300\n"       // not one byte of style bits
             "FontColor=-2147483640\n"
             "FontName=Arial, Narrow\n"); // unquoted comma
    auto settings = Load();
    EXPECT_TRUE(settings->MessageFormDocked());
    EXPECT_FALSE(settings->SaveBeforeUpload());
    // The default is 1, so 3 shows that the blanks were trimmed and the number was read.
    EXPECT_EQ(settings->KeyboardID(), 3);
    EXPECT_EQ(settings->ViewMode(), 0);
    EXPECT_EQ(settings->Font().PixelsPerInch, 96);
    EXPECT_EQ(settings->Font().Style, 0);
    // The file holds the colour as a signed 32-bit number: -2147483640 is -2147483648 + 8, which
    // has the same bits as 0x80000008.
    EXPECT_EQ(settings->Font().Color, 0x80000008u);
    // QSettings by itself reads an unquoted comma as a list separator, so the two parts have to be
    // joined again to give the name.
    EXPECT_EQ(settings->Font().Name, QStringLiteral("Arial, Narrow"));
    const QStringList errors = Errors();
    // The four refused values are those of SaveBeforeUpload, ViewMode, FontPixelsPerInch and
    // FontStyle, reported in that order. The size is asserted first because the indexing below
    // needs four entries.
    ASSERT_EQ(errors.size(), 4) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        errors[0],
        QStringLiteral(
            "[ERROR] TAppSettings.LoadSettings: Invalid value \"yes\" of \"SaveBeforeUpload\""));
    EXPECT_EQ(errors[3], QStringLiteral("[ERROR] TAppSettings.LoadSettings: Invalid size of set"));
}

// Surrounding blanks and letter case are forgiven on loading, so " Light " becomes "light". An
// unknown name is reported and replaced by "system".
TEST_F(AppSettingsTest, ThemeIsKeptAsItsNameAndAnUnknownOneFollowsTheSystem) {
    auto settings = Load();
    EXPECT_EQ(settings->Theme(), QStringLiteral("system"));
    settings->SetTheme(QStringLiteral("dark"));
    ASSERT_TRUE(settings->SaveSettings());
    EXPECT_TRUE(ReadIni().contains("Theme=dark"));
    EXPECT_EQ(Load()->Theme(), QStringLiteral("dark"));

    WriteIni("[SETTINGS]\nTheme= Light \n"); // as written by hand
    EXPECT_EQ(Load()->Theme(), QStringLiteral("light"));
    // Has to be checked before the next file is loaded, as the error about "purple" stays in the
    // list from then on.
    EXPECT_TRUE(Errors().isEmpty());
    WriteIni("[SETTINGS]\nTheme=purple\n");
    EXPECT_EQ(Load()->Theme(), QStringLiteral("system"));
    EXPECT_EQ(Errors(),
              QStringList(QStringLiteral(
                  "[ERROR] TAppSettings.LoadSettings: Invalid value \"purple\" of \"Theme\"")));
}

TEST_F(AppSettingsTest, UnreadableFileGivesDefaultsAndIsLogged) {
    // A directory in place of the file cannot be read, even by root.
    QDir().mkpath(IniPath());
    std::unique_ptr<TAppSettings> settings;
    // The assignment sits inside the macro so that settings can still be used after it.
    ASSERT_NO_THROW(settings = Load());
    ExpectDefaults(*settings);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(
        QStringLiteral("[ERROR] TAppSettings.LoadSettings: Cannot read the settings file")));
    // Saving over it fails the same quiet way.
    EXPECT_FALSE(settings->SaveSettings());
    EXPECT_TRUE(Errors().last().startsWith(QStringLiteral("[ERROR] TAppSettings.SaveSettings: ")));
}

TEST_F(AppSettingsTest, CorruptFileGivesDefaultsAndIsLogged) {
    // The length is given because the first byte is zero: built from the pointer alone, the array
    // would end there and the file would be empty.
    WriteIni(QByteArray("\x00\x01\xff\xfe[[[=\n\x80zz", 12));
    std::unique_ptr<TAppSettings> settings;
    ASSERT_NO_THROW(settings = Load());
    ExpectDefaults(*settings);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("is damaged")));
}

TEST_F(AppSettingsTest, DamagedFileKeepsTheReadableValues) {
    // The section header lacks its closing bracket. The value below it is still taken, and the
    // damage is reported once.
    WriteIni("[SETTINGS\nKeyboardID=9\n");
    auto settings = Load();
    EXPECT_EQ(settings->KeyboardID(), 9);
    EXPECT_EQ(Errors().size(), 1);
    // Saving replaces the damaged text with a clean file.
    ASSERT_TRUE(settings->SaveSettings());
    QSettings ini(IniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.status(), QSettings::NoError);
    EXPECT_EQ(ini.value(QStringLiteral("SETTINGS/KeyboardID")).toInt(), 9);
}

TEST_F(AppSettingsTest, SaveReplacesTheFileWholeAndKeepsForeignSections) {
    // Two MRU entries are stored and then replaced by one, so File1 and Filter1 must disappear
    // from the file, while the section that TAppSettings does not own stays.
    WriteIni("[Other]\nkeep=me\n[MRU]\nFile0=/a.xml\nFilter0=1\nFile1=/b.xml\nFilter1=2\n");
    auto settings = Load();
    ASSERT_EQ(settings->Mru().size(), 2);
    settings->SetMru({{QStringLiteral("/c.xml"), 4}});
    ASSERT_TRUE(settings->SaveSettings());

    // Only the settings file is left: the temporary copy was committed over it.
    EXPECT_EQ(QDir(QFileInfo(IniPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("tastix.ini")));
    QSettings ini(IniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Other/keep")).toString(), QStringLiteral("me"));
    ini.beginGroup(QStringLiteral("MRU"));
    QStringList keys = ini.childKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("File0"), QStringLiteral("Filter0")}));
    EXPECT_EQ(ini.value(QStringLiteral("File0")).toString(), QStringLiteral("/c.xml"));
}

TEST_F(AppSettingsTest, SaveIntoUncreatableFolderFailsQuietly) {
    QFile blocker(dir_.filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    auto settings = Load();
    // Starts as true so that the check below passes only if SaveSettings() really returned false.
    bool saved = true;
    ASSERT_NO_THROW(saved = settings->SaveSettings());
    EXPECT_FALSE(saved);
    // The single error comes from saving. Loading treats a path below the blocking file as a
    // missing file and reports nothing.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("[ERROR] TAppSettings.SaveSettings: ")));
}

TEST_F(AppSettingsTest, CurrentLayerStaysInRangeAndIsNotStored) {
    auto settings = Load();
    settings->SetCurrentLayer(2);
    EXPECT_EQ(settings->CurrentLayer(), 2);
    // Values above the range are cut to its end: 9 becomes 3.
    settings->SetCurrentLayer(9);
    EXPECT_EQ(settings->CurrentLayer(), 3);
    ASSERT_TRUE(settings->SaveSettings());
    // Saved while the layer is 3, so a stored layer would show up in the text. The next object
    // starts at 0 again.
    EXPECT_FALSE(ReadIni().contains("Layer"));
    EXPECT_EQ(Load()->CurrentLayer(), 0);
}

TEST(AppSettingsDefaults, ConfigurationDirectory) {
    // Only the end of the path is compared, because the part before it depends on the user's
    // environment.
    EXPECT_TRUE(TAppSettings::DefaultFileName().endsWith(QStringLiteral("/tastix/tastix.ini")));
}

} // namespace
