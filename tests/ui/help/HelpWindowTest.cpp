#include "GuideCommands.h"
#include "main/MainFixture.h"
#include "ui/common/Translations.h"
#include "ui/help/GuideLanguage.h"
#include "ui/help/HelpTopics.h"
#include "ui/help/fmuHelp.h"
#include "ui/main/fmuAbout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

const QString GuideDir = QStringLiteral(TASTIX_SOURCE_DIR "/doc");

QString ReadPage(const QString& page) {
    QFile file(QDir(GuideDir).filePath(page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Empty when the page exists and, with an anchor, has an element of that id.
QString Unresolved(const QString& fromPage, const QString& target) {
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    const QString path =
        page.isEmpty() ? fromPage
                       : QDir::cleanPath(QFileInfo(fromPage).path() + QLatin1Char('/') + page);
    if (!QFileInfo(QDir(GuideDir).filePath(path)).isFile())
        return QStringLiteral("%1: no file %2").arg(fromPage, path);
    if (!anchor.isEmpty() && !ReadPage(path).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
        return QStringLiteral("%1: no anchor %2 in %3").arg(fromPage, anchor, path);
    return {};
}

class HelpWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        CreateMain();
        main->SetHelpDir(GuideDir);
    }

    int HelpWindowCount() const {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<TfmHelp*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(HelpWindowTest, F1OpensOneHelpWindowAndASecondBringsItForward) {
    Trigger(TCommand::HelpTopics);
    TfmHelp* help = main->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QFileInfo(help->Browser()->source().toLocalFile()).fileName(),
              QStringLiteral("index.html"));
    EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Tastix user guide")));
    // The contents list the guide's pages.
    EXPECT_GT(help->Contents()->count(), 10);

    help->ShowTopic(QStringLiteral("device.html#backups"));
    Trigger(TCommand::HelpTopics);
    EXPECT_EQ(main->HelpWindow(), help);
    EXPECT_EQ(HelpWindowCount(), 1);
    // Brought forward as the user left it.
    EXPECT_EQ(help->Browser()->source().fragment(), QStringLiteral("backups"));
    EXPECT_TRUE(help->BackAction()->isEnabled());
    help->BackAction()->trigger();
    EXPECT_EQ(QFileInfo(help->Browser()->source().toLocalFile()).fileName(),
              QStringLiteral("index.html"));

    // Closed, it comes back at the contents.
    help->close();
    Trigger(TCommand::HelpTopics);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QFileInfo(help->Browser()->source().toLocalFile()).fileName(),
              QStringLiteral("index.html"));
}

TEST_F(HelpWindowTest, EscapeAndCtrlWCloseIt) {
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        Trigger(TCommand::HelpTopics);
        TfmHelp* help = main->HelpWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        help->Contents()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(help->isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(HelpWindowTest, F1InADialogOpensItsTopic) {
    TfmAbout about(QStringLiteral("Driver is not loaded"), QStringLiteral("a@b.c"), main.get());
    about.show();
    QTest::keyClick(about.CheckButton(), Qt::Key_F1);
    ASSERT_NE(main->HelpWindow(), nullptr);
    const QUrl shown = main->HelpWindow()->Browser()->source();
    EXPECT_EQ(QFileInfo(shown.toLocalFile()).fileName(), QStringLiteral("settings.html"));
    EXPECT_EQ(shown.fragment(), QStringLiteral("updates"));
    EXPECT_EQ(HelpTopics::TopicFor(&about), QStringLiteral("settings.html#updates"));
    // A window without a topic of its own has the contents.
    QWidget plain;
    EXPECT_EQ(HelpTopics::TopicFor(&plain), QStringLiteral("index.html"));
}

TEST_F(HelpWindowTest, OpenInBrowserHandsThePageToTheDesktop) {
    Trigger(TCommand::HelpTopics);
    QList<QUrl> opened;
    main->HelpWindow()->SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    main->HelpWindow()->ShowTopic(QStringLiteral("troubleshooting.html#log"));
    main->HelpWindow()->OpenInBrowser();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().isLocalFile());
    EXPECT_EQ(opened.first().fragment(), QStringLiteral("log"));
}

TEST_F(HelpWindowTest, OpenInBrowserWithoutABrowserNamesTheGuidesFile) {
    Trigger(TCommand::HelpTopics);
    main->HelpWindow()->SetUrlOpener([](const QUrl&) { return false; });
    main->HelpWindow()->ShowTopic(QStringLiteral("device.html#memory"));
    prompt.AnswerButton(QMessageBox::Ok);
    main->HelpWindow()->OpenInBrowser();
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Title, QStringLiteral("Open in browser"));
    EXPECT_EQ(prompt.Texts().first(),
              QStringLiteral("No web browser could be started to show this page. Open the "
                             "guide's file in a browser yourself:\n") +
                  QDir(GuideDir).filePath(QStringLiteral("device.html")));
}

TEST(HelpGuide, EveryWindowTopicResolves) {
    for (const QString& topic : HelpTopics::AllTopics()) {
        EXPECT_EQ(Unresolved(QStringLiteral("index.html"), topic), QString())
            << topic.toStdString();
        EXPECT_EQ(Unresolved(QStringLiteral("ru/index.html"), topic), QString())
            << "ru/" << topic.toStdString();
    }
}

// The guide follows the windows' language, as the translations do.
TEST(HelpGuide, TheRussianGuideIsChosenForTheRussianLanguage) {
    const QString russian = QDir(GuideDir).filePath(QStringLiteral("ru"));
    EXPECT_EQ(GuideDirFor(GuideDir, Translations::Russian), russian);
    EXPECT_EQ(GuideDirFor(GuideDir, Translations::English), GuideDir);
    QTemporaryDir onlyEnglish;
    EXPECT_EQ(GuideDirFor(onlyEnglish.path(), Translations::Russian), onlyEnglish.path());
}

// The guide names commands as the menus show them ("<b>Edit, Check layout</b>").
TEST_F(HelpWindowTest, EveryMenuCommandTheGuideNamesIsInTheMenus) {
    const QStringList missing = MissingMenuCommands(GuideDir, *main->menuBar());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    // Against no menus every named command is missing: the check reads the guide.
    EXPECT_GT(MissingMenuCommands(GuideDir, QMenuBar()).size(), 40);
}

TEST(HelpGuide, EveryLinkAndPictureOfTheGuideResolves) {
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    int pages = 0;
    QDirIterator it(GuideDir, {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = QDir(GuideDir).relativeFilePath(it.next());
        ++pages;
        for (const QRegularExpressionMatch& m : reference.globalMatch(ReadPage(page))) {
            const QString target = m.captured(1);
            if (target.startsWith(QLatin1String("https://")) ||
                target.startsWith(QLatin1String("http://")) ||
                target.startsWith(QLatin1String("mailto:")))
                continue;
            EXPECT_EQ(Unresolved(page, target), QString()) << target.toStdString();
        }
    }
    EXPECT_GT(pages, 20);
    // Every page of each language's guide is reachable from its contents, and the Russian
    // guide has the pages of the English one.
    const QStringList english = QDir(GuideDir).entryList({QStringLiteral("*.html")}, QDir::Files);
    const QString russianDir = QDir(GuideDir).filePath(QStringLiteral("ru"));
    EXPECT_EQ(TfmHelp::ReadContents(GuideDir).size(), english.size() - 1);
    EXPECT_EQ(QDir(russianDir).entryList({QStringLiteral("*.html")}, QDir::Files), english);
    EXPECT_EQ(TfmHelp::ReadContents(russianDir).size(), english.size() - 1);
}

} // namespace
