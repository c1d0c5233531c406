/*
 * Works the settings dialog through its child widgets, found by object name, as a user would.
 * Load() brings the stored settings into the widgets and OK carries them back to the settings, the
 * ini file and the running application. Each test has its own temporary folder, a scripted prompt
 * for the font and file dialogs, and a fake device list. Whether something was really written is
 * checked by reading the ini file with a second TAppSettings. The application's font and theme
 * outlive a test, so they are put back afterwards.
 */
#include "ui/settings/SettingsDialog.h"

#include "DialogButtons.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "ScriptedPrompt.h"
#include "model/Keyboards.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"
#include "ui/common/QtValues.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The manager's device list as the dialog sees it; a rescan finds one more keyboard.
class TFakeDevices : public ISettingsDevices {
public:
    QList<TSettingsChoice> DeviceList() override { return devices; }
    int CurrentDeviceID() override { return current; }
    void UpdateDevices() override {
        // Counted so that a test can tell that one click makes one rescan.
        ++updates;
        // The size is read before the append: with one device present, the new one becomes "2. USB
        // keyboard" with id 2.
        devices.append({QStringLiteral("%1. USB keyboard").arg(devices.size() + 1),
                        static_cast<int>(devices.size()) + 1});
    }
    void SelectDevice(int id) override { current = id; }

    // One device to begin with, the case in which the dialog disables its list.
    QList<TSettingsChoice> devices{{QStringLiteral("1. PS/2 keyboard by Morvena"), 1}};
    int current = 1;
    int updates = 0;
};

class SettingsDialogTest : public ::testing::Test {
protected:
    // The members are built in the order they are declared below: the folder first, since the log
    // and the ini file lie in it, and the dialog after all that it is given.
    SettingsDialogTest()
        : log(dir.path()), settings(dir.filePath(QStringLiteral("tastix.ini")), log),
          dialog(settings, devices, {{QStringLiteral("KB-64"), 1}, {QStringLiteral("KB-128"), 5}},
                 prompt) {
        dialog.Load();
    }
    // Tests that press OK may change the font of the whole application, which would otherwise
    // carry over into the tests that follow.
    ~SettingsDialogTest() override { QApplication::setFont(appFont); }

    // The name and the type must both match, or the result is null. T may be a base class: Click()
    // asks for QAbstractButton and so reaches push buttons and tool buttons alike.
    template <class T> T* Child(const char* name) {
        return dialog.findChild<T*>(QLatin1String(name));
    }
    void Click(const char* name) {
        QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton);
    }

    QTemporaryDir dir;
    TLogFile log;
    TAppSettings settings;
    TFakeDevices devices;
    TScriptedPrompt prompt;
    TfmSettings dialog;
    // Read after the dialog is built but before the constructor's body calls Load().
    QFont appFont = QApplication::font();
};

} // namespace

TEST_F(SettingsDialogTest, OpensWithTheCurrentSettings) {
    // Nothing stored: the desktop's font.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(Child<QLabel>("fontText")->text(),
              QStringLiteral("%1, %2").arg(desktop.family()).arg(desktop.pointSize()));
    EXPECT_EQ(Child<QLabel>("fontPreview")->font().family(), desktop.family());
    EXPECT_EQ(Child<QLabel>("fontPreview")->text(), QStringLiteral("AaBbYyZz"));
    EXPECT_FALSE(Child<QCheckBox>("saveBeforeUpload")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("checkUpdateOnLoad")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("verifyAfterWrite")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("backupBeforeWrite")->isChecked());
    EXPECT_EQ(Child<QComboBox>("keyboardList")->currentText(), QStringLiteral("KB-64"));
    EXPECT_EQ(Child<QLineEdit>("logFileName")->text(), settings.LogFileName());
    // The file the lines go to, not a name no file has.
    EXPECT_EQ(Child<QLineEdit>("logFileName")->text(), log.DailyFileName(QDate::currentDate()));
    SaveScreenshot(dialog, QStringLiteral("settings-general"));
}

TEST_F(SettingsDialogTest, ASingleDeviceIsShownButDisabledUntilARescanFindsMore) {
    auto* list = Child<QComboBox>("deviceList");
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(list->isEnabled());
    Click("updateDevices");
    EXPECT_EQ(devices.updates, 1);
    EXPECT_EQ(list->count(), 2);
    EXPECT_TRUE(list->isEnabled());
    // The rescan must keep the device in use selected. It is compared by id, which the list
    // carries as item data, and not by position.
    EXPECT_EQ(list->currentData().toInt(), 1);
    EXPECT_TRUE(Child<QPushButton>("updateDevices")->isEnabled());
    // Position 1 is the keyboard the rescan added, with id 2; OK passes that id to SelectDevice().
    list->setCurrentIndex(1);
    ClickOk(dialog);
    EXPECT_EQ(devices.current, 2);
}

TEST_F(SettingsDialogTest, OkStoresEverythingAndWritesTheFileAtOnce) {
    Child<QCheckBox>("saveBeforeUpload")->setChecked(true);
    Child<QCheckBox>("checkUpdateOnLoad")->setChecked(false);
    Child<QCheckBox>("verifyAfterWrite")->setChecked(false);
    Child<QCheckBox>("backupBeforeWrite")->setChecked(false);
    // Position 1 is "KB-128", whose identifier is 5. The file must hold the identifier, as checked
    // below, and not the position.
    Child<QComboBox>("keyboardList")->setCurrentIndex(1);
    Child<QCheckBox>("logEnabled")->setChecked(true);
    const QString logName = dir.filePath(QStringLiteral("mine.log"));
    Child<QLineEdit>("logFileName")->setText(logName);
    QFont chosen(QStringLiteral("DejaVu Serif"), 12);
    chosen.setBold(true);
    // Queued before the click, because the font dialog is answered while the click is being
    // handled.
    prompt.AnswerFont(chosen);
    Click("chooseFont");
    EXPECT_EQ(Child<QLabel>("fontText")->text(), QStringLiteral("DejaVu Serif, 12"));
    QTest::mouseClick(Child<QDialogButtonBox>("buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A second settings object reads the same file while the first is still alive, so the values
    // can't come from memory or from a save made at destruction.
    TLogFile otherLog(dir.path());
    TAppSettings saved(settings.FileName(), otherLog);
    EXPECT_TRUE(saved.SaveBeforeUpload());
    EXPECT_FALSE(saved.CheckUpdateOnLoad());
    EXPECT_FALSE(saved.VerifyAfterWrite());
    EXPECT_FALSE(saved.BackupBeforeWrite());
    EXPECT_EQ(saved.KeyboardID(), 5);
    EXPECT_EQ(saved.Font().Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(saved.Font().Size(), 12);
    // Equal to fsBold means bold and no other style.
    EXPECT_EQ(saved.Font().Style, fsBold);
    EXPECT_TRUE(saved.LogEnabled());
    // OK changes the running application too, not just the file.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

// The theme applies at OK, to every window at once, and is stored by its name.
TEST_F(SettingsDialogTest, TheThemeChosenAppliesAtOnceAndIsStored) {
    // The theme belongs to the whole process. The guard also runs when an ASSERT leaves the test
    // early.
    const auto restore = qScopeGuard([] { Theme::Apply(QStringLiteral("system")); });
    auto* themes = Child<QComboBox>("themeList");
    ASSERT_EQ(themes->count(), 3);
    EXPECT_EQ(themes->currentText(), QStringLiteral("System"));
    // Looked up by the text shown, "Dark", while the settings store the name "dark".
    themes->setCurrentIndex(themes->findText(QStringLiteral("Dark")));
    QTest::mouseClick(Child<QDialogButtonBox>("buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(settings.Theme(), QStringLiteral("dark"));
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    // Lightness runs from 0 to 1, so these bounds tell dark from light without fixing exact
    // colours.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightnessF(), 0.3);
    // The dialog was open before the change, so this shows that existing windows follow as well.
    EXPECT_LT(dialog.palette().color(QPalette::Base).lightnessF(), 0.3);
    TLogFile otherLog(dir.path());
    EXPECT_EQ(TAppSettings(settings.FileName(), otherLog).Theme(), QStringLiteral("dark"));
    SaveScreenshot(dialog, QStringLiteral("settings-general-dark"));

    // Loading again must turn the stored name back into the matching entry of the list.
    dialog.Load();
    EXPECT_EQ(themes->currentText(), QStringLiteral("Dark"));
    themes->setCurrentIndex(themes->findText(QStringLiteral("Light")));
    QTest::mouseClick(Child<QDialogButtonBox>("buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightnessF(), 0.7);
}

TEST_F(SettingsDialogTest, CancelAfterChangingTheFontChangesNothing) {
    const QFont before = QApplication::font();
    // Both the application's font and the stored one are noted, since Cancel must leave each
    // alone.
    const TFontValue stored = settings.Font();
    prompt.AnswerFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    Click("chooseFont");
    Child<QCheckBox>("saveBeforeUpload")->setChecked(true);
    ClickCancel(dialog);
    EXPECT_EQ(QApplication::font(), before);
    EXPECT_EQ(settings.Font(), stored);
    EXPECT_FALSE(settings.SaveBeforeUpload());
    // No file exists at all: neither opening the dialog nor cancelling it may write one.
    EXPECT_FALSE(QFile::exists(settings.FileName()));
    // A cancelled font dialog keeps the font too.
    const TFontValue held = dialog.Font();
    // An empty answer plays Cancel in the font dialog. It is still an answer, so no mistake is
    // noted.
    prompt.AnswerFont(std::nullopt);
    Click("chooseFont");
    EXPECT_EQ(dialog.Font(), held);
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(SettingsDialogTest, DefaultsResetOnlyTheLogPage) {
    Child<QCheckBox>("logEnabled")->setChecked(true);
    Child<QLineEdit>("logFileName")->setText(QStringLiteral("/tmp/other.log"));
    // On another page than the log settings, and changed from its default, so a reset that went
    // too far would show.
    Child<QCheckBox>("saveBeforeUpload")->setChecked(true);
    Click("logDefaults");
    EXPECT_FALSE(Child<QCheckBox>("logEnabled")->isChecked());
    EXPECT_EQ(Child<QLineEdit>("logFileName")->text(), settings.DefaultLogFileName());
    EXPECT_TRUE(Child<QCheckBox>("saveBeforeUpload")->isChecked());
}

TEST_F(SettingsDialogTest, TheLogFileIsChosenInAFileDialog) {
    prompt.AnswerSaveFile(TFileChoice{QStringLiteral("/tmp/chosen.log"), 1});
    Click("browseLogFile");
    EXPECT_EQ(Child<QLineEdit>("logFileName")->text(), QStringLiteral("/tmp/chosen.log"));
    ASSERT_EQ(prompt.Questions().size(), 1);
    // The prompt records the filters the dialog offered, in their order.
    EXPECT_EQ(prompt.Questions().front().Filters,
              QStringList({QStringLiteral("Log file (*.log)"), QStringLiteral("All files (*)")}));
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(SettingsDialogTest, AStoredFaceThisSystemLacksKeepsItsName) {
    // Written by hand to play a file that comes from another system.
    QFile ini(settings.FileName());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SETTINGS]\nFontName=MS Sans Serif\nFontSize=8\n");
    // Closing flushes the text to disk before the settings read it.
    ini.close();
    // Two steps are needed: this reads the file into the settings, and Load() then brings the
    // settings into the widgets.
    settings.LoadSettings();
    dialog.Load();
    EXPECT_EQ(Child<QLabel>("fontText")->text(), QStringLiteral("MS Sans Serif, 8"));
    // "MS Sans Serif" is drawn in Qt's nearest match, but OK stores the name unchanged.
    ClickOk(dialog);
    EXPECT_EQ(settings.Font().Name, QStringLiteral("MS Sans Serif"));
    // family() gives the name that was asked for, not that of the font Qt draws with.
    EXPECT_EQ(ToQFont(settings.Font()).family(), QStringLiteral("MS Sans Serif"));
}

TEST(KeyboardChoicesTest, EveryModelByNameWithItsIdentifierInListOrder) {
    TKeyboards keyboards;
    // Added with id 5 before id 1, so a result sorted by identifier would fail.
    for (const auto& [id, name] : {std::pair(5, "KB-128"), std::pair(1, "KB-64")}) {
        TKeyboard* keyboard = keyboards.Add();
        keyboard->SetID(id);
        keyboard->SetName(QString::fromLatin1(name));
    }
    EXPECT_EQ(KeyboardChoices(keyboards), (QList<TSettingsChoice>{{QStringLiteral("KB-128"), 5},
                                                                  {QStringLiteral("KB-64"), 1}}));
}
