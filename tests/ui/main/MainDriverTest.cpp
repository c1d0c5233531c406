#include "MainFixture.h"
#include "Screenshots.h"
#include "ui/device/ProgressWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <signal.h>

namespace {

const QString StopQuestion = QStringLiteral("Operation is in progress. Cancel operation?");

// The keyboard access commands with scripts of the test's own, started through a stand-in for
// pkexec that waits, as pkexec does while its password dialog is open, until the test gives
// the password (a file appears). It gives up on its own after 20 s, so nothing waits forever.
class MainDriverTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The script touches a relative path and the tests look for Driver/installed, so it has to
        // run with its own folder as the working directory.
        WriteScript(FilePath(QStringLiteral("Driver/install")),
                    "touch installed\necho 0x00000001\n");
        // The pid is written before the first poll, and exec keeps the same process, so the
        // recorded pid stays valid once the real script takes over. The limit comes from 400
        // rounds of 0.05 s. Status 126 is what pkexec returns when its dialog is dismissed.
        WriteScript(FilePath(QStringLiteral("pkexec")),
                    "echo $$ > '" + FilePath(QStringLiteral("pkexec.pid")).toUtf8() +
                        "'\nfor i in $(seq 400); do\n  [ -e '" +
                        FilePath(QStringLiteral("password")).toUtf8() +
                        "' ] && exec \"$@\"\n  sleep 0.05\ndone\nexit 126\n");
        driver.Elevator = FilePath(QStringLiteral("pkexec"));
        CreateMain();
    }

    // The file must be closed before it is run, because Linux refuses to execute a file still open
    // for writing. Write permission is dropped at the end, so an ordinary user cannot call this
    // twice for the same path. A failed ASSERT leaves only this function; the calling test goes
    // on.
    static void WriteScript(const QString& path, const QByteArray& body) {
        QDir().mkpath(QFileInfo(path).path());
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    void GivePassword() const {
        QFile file(FilePath(QStringLiteral("password")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Gives 0 while the file is missing or still empty, so callers can poll until it is nonzero.
    qint64 PkexecPid() const {
        QFile file(FilePath(QStringLiteral("pkexec.pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    void WaitForJob() const {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 30000));
    }
};

TEST_F(MainDriverTest, TheWindowLivesWhileThePasswordIsAskedAndShowsTheResultAtTheEnd) {
    Trigger(TCommand::InstallDriver);
    // The command has returned while pkexec still waits: the window is busy, not frozen.
    ASSERT_TRUE(main->JobRunning());
    EXPECT_FALSE(Action(TCommand::InstallDriver)->isEnabled());
    EXPECT_FALSE(Action(TCommand::New)->isEnabled());
    bool timerRan = false;
    QTimer::singleShot(50, main.get(), [&timerRan] { timerRan = true; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return PkexecPid() != 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&timerRan] { return timerRan; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 5000));
    SaveScreenshot(main->ProgressWindow(), QStringLiteral("driver-progress"));
    EXPECT_TRUE(main->JobRunning());
    EXPECT_TRUE(prompt.Questions().isEmpty());

    // The answer is queued before the password is given, because the result message comes up while
    // WaitForJob is still turning the event loop.
    prompt.AnswerButton(QMessageBox::Ok);
    GivePassword();
    WaitForJob();
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("Driver/installed"))));
    EXPECT_FALSE(main->ProgressWindow().isVisible());
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Title, QStringLiteral("Attention"));
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("Driver installed successfully\nReconnect the keyboard")});
    EXPECT_TRUE(Action(TCommand::InstallDriver)->isEnabled());
}

TEST_F(MainDriverTest, StopEndsTheWaitingPkexecAndTheScriptNeverRuns) {
    Trigger(TCommand::InstallDriver);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PkexecPid() != 0; }, 10000));
    auto* buttons = main->ProgressWindow().findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->buttons().size(), 1);
    // The click on the only button raises the stop question, so its answer has to be ready
    // beforehand.
    prompt.AnswerButton(QMessageBox::Yes);
    QTest::mouseClick(buttons->buttons().first(), Qt::LeftButton);
    WaitForJob();
    EXPECT_EQ(prompt.Texts(), QStringList{StopQuestion});
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Cancelled"));
    // Ended and reaped, well before it would have given up by itself.
    EXPECT_NE(::kill(pid_t(PkexecPid()), 0), 0);
    GivePassword();
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("Driver/installed"))));
}

TEST_F(MainDriverTest, AFailedScriptIsShownWithItsReason) {
    WriteScript(FilePath(QStringLiteral("Driver/uninstall")),
                "echo 'uninstall: the rule belongs to the package tastix' >&2\n"
                "echo 0x80000000\nexit 1\n");
    // With the password already there, nothing waits and the script's own failure is what ends the
    // job. Its stderr text must then follow the heading in the error message.
    GivePassword();
    Trigger(TCommand::UninstallDriver);
    WaitForJob();
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Type, TScriptedPrompt::TQuestionType::Error);
    EXPECT_TRUE(prompt.Texts().first().startsWith(
        QStringLiteral("Driver was not uninstalled\nuninstall: the rule belongs to the package "
                       "tastix")))
        << prompt.Texts().first().toStdString();
}

} // namespace
