// Run by CTest with LANG=ru_RU.UTF-8: the program as a Russian-speaking user starts it.

#include "MnemonicWalk.h"
#include "formats/FormatLosses.h"
#include "main/EveryWindow.h"
#include "help/GuideCommands.h"
#include "main/MainFixture.h"
#include "ui/common/ShownMessage.h"
#include "ui/common/Translations.h"
#include "ui/help/GuideLanguage.h"
#include "ui/main/ManagerSettingsDevices.h"
#include "ui/main/fmuAbout.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>

namespace {

QStringList MenuTitles(const QMenuBar& bar) {
    QStringList titles;
    for (const QAction* action : bar.actions())
        titles << action->text();
    return titles;
}

} // namespace

class LanguageTest : public MainWindowTest {
protected:
    QStringList titles; // of the modal dialogs opened
    void CreateRecordingMain() {
        modal = [this](QDialog& dialog) {
            titles << dialog.windowTitle();
            return int(QDialog::Rejected);
        };
        CreateMain();
        main->NewDocument();
    }
};

// The order matters: translators stay installed for the rest of the run.
TEST_F(LanguageTest, EnglishSettingKeepsEnglishThenSystemLocaleGivesRussian) {
    ASSERT_EQ(QLocale::system().language(), QLocale::Russian) << "run with LANG=ru_RU.UTF-8";
    const QString dir = QStringLiteral(TASTIX_TRANSLATIONS_DIR);

    EXPECT_FALSE(Translations::Install(*qApp, Translations::English, dir));
    EXPECT_EQ(QLocale().language(), QLocale::English); // numbers as the chosen language writes them
    CreateRecordingMain();
    EXPECT_EQ(MenuTitles(*main->menuBar()).first(), QStringLiteral("&File"));
    main.reset();
    manager.reset();

    ASSERT_TRUE(Translations::Install(*qApp, Translations::SystemLanguage, dir));
    CreateRecordingMain();
    EXPECT_EQ(MenuTitles(*main->menuBar()),
              QStringList({QStringLiteral("&Файл"), QStringLiteral("&Правка"),
                           QStringLiteral("&Устройство"), QStringLiteral("&Вид"),
                           QStringLiteral("С&ервис"), QStringLiteral("&Окно"),
                           QStringLiteral("&Справка")}));
    EXPECT_EQ(Action(TCommand::Open)->text(), QStringLiteral("&Открыть"));
    EXPECT_EQ(Action(TCommand::EditReader)->text(),
              QStringLiteral("Считыватель магнитных карт (MSR)"));
    EXPECT_EQ(Action(TCommand::WriteLayout)->text(), QStringLiteral("Записать раскладку"));
    EXPECT_EQ(Action(TCommand::Layer2)->text(), QStringLiteral("Слой 2"));

    Trigger(TCommand::LayoutProperties);
    Trigger(TCommand::Find);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Модель клавиатуры"), QStringLiteral("Поиск")}));

    TManagerSettingsDevices devices(*manager);
    TfmSettings settingsDialog(*settings, devices, KeyboardChoices(manager->Keyboards()), prompt,
                               main.get());
    EXPECT_EQ(settingsDialog.windowTitle(), QStringLiteral("Настройки"));
    // Qt's own texts come from Qt's translation.
    const auto* buttons = settingsDialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    TfmAbout about(QStringLiteral("1.0"), QStringLiteral("a@b.c"), main.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));

    // Messages of the lower layers are shown translated where known, parts and all.
    EXPECT_EQ(ShownMessage(QStringLiteral("Device is already in use")),
              QStringLiteral("Устройство уже используется"));
    EXPECT_EQ(ShownMessage(QStringLiteral("Executing reading layout")),
              QStringLiteral("Выполняется операция: чтение раскладки"));
    EXPECT_EQ(ShownMessage(QStringLiteral("Cannot open file \"a%2.xml\". No such file")),
              QStringLiteral("Не удаётся открыть файл «a%2.xml». No such file"));
    EXPECT_EQ(ShownMessage(QStringLiteral("Something new\r\n")),
              QStringLiteral("Something new\r\n"));
    // The Russian guide is the one shown, and it names the menu commands as they read here.
    const QString guide =
        GuideDirFor(QStringLiteral(TASTIX_SOURCE_DIR "/doc"), Translations::SystemLanguage);
    EXPECT_TRUE(guide.endsWith(QStringLiteral("/doc/ru"))) << guide.toStdString();
    const QStringList missing = MissingMenuCommands(guide, *main->menuBar());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(MissingMenuCommands(guide, QMenuBar()).size(), 40);

    // What an image drops, in the plural the count asks for.
    const auto lost = [](int count) {
        return TFormatLoss{TFormatLoss::lkPictures, count}.Text();
    };
    EXPECT_EQ(lost(1), QStringLiteral("1 клавиша теряет рисунок или надпись"));
    EXPECT_EQ(lost(3), QStringLiteral("3 клавиши теряют рисунок или надпись"));
    EXPECT_EQ(lost(11), QStringLiteral("11 клавиш теряют рисунок или надпись"));
}

// The Russian texts keep the dialogs' mnemonics: each label and button has one, none twice.
class RussianMnemonicTest : public EveryWindowTest {};

TEST_F(RussianMnemonicTest, EveryDialogsLabelsAndButtonsHaveMnemonicsNoneTwice) {
    ASSERT_TRUE(Translations::Install(*qApp, Translations::SystemLanguage,
                                      QStringLiteral(TASTIX_TRANSLATIONS_DIR)));
    OpenEveryWindow();
    ASSERT_EQ(Action(TCommand::Open)->text(), QStringLiteral("&Открыть"));
    QStringList faults;
    for (QWidget* window : ProgramWindows()) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            faults << MnemonicWalk::Faults(*dialog);
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}
