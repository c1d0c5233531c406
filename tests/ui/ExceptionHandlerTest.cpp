/*
 * Runs throwing jobs through the exception handler and checks what the user sees, what is logged
 * and whether a mail is opened. The fixture replaces the dialogs with scripted answers and the URL
 * opener with a recorder, so answers have to be queued before the job runs. The program's own
 * errors give a plain message, a cancelled job gives nothing, and other exceptions offer a report.
 * The last tests check the report's text, its mail link and the error window on their own.
 */
#include "ui/errors/ExceptionHandler.h"

#include "QtPrinters.h"
#include "Screenshots.h"
#include "ScriptedPrompt.h"
#include "device/DeviceError.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "ui/common/ErrorWindow.h"
#include "ui/errors/ErrorReport.h"
#include "ui/errors/GuardedApplication.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ExceptionHandlerTest : public ::testing::Test {
protected:
    ExceptionHandlerTest()
        : log(dir.path()), settings(dir.filePath(QStringLiteral("tastix.ini")), log),
          handler(log, settings, prompt) {
        // Hooked up in the constructor's body, when lines and opened, declared after the handler,
        // already exist.
        log.SetOnLog([this](const QString& line) { lines << line; });
        // Records the URL in place of starting a mail program, and reports success or failure as
        // the test has set it.
        handler.SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return opens;
        });
    }

    // Matches the tag anywhere in the line, as the log may put other text in front of it.
    QStringList Errors() const { return lines.filter(QStringLiteral("[ERROR] ")); }

    // The order of these members matters: the log and settings need the folder's path, and the
    // handler needs the log, settings and prompt. Destruction runs the other way, so the handler
    // goes before what it uses.
    QTemporaryDir dir;
    TLogFile log;
    TAppSettings settings;
    TScriptedPrompt prompt;
    TExceptionHandler handler;
    QStringList lines;
    QList<QUrl> opened;
    bool opens = true;
};

} // namespace

TEST_F(ExceptionHandlerTest, TheProgramsOwnErrorsAreShownPlainlyWithoutAReport) {
    handler.Run([] { throw EError(QStringLiteral("Invalid file format")); });
    handler.Run([] { throw EKeyboardException(QStringLiteral("Keyboard not connected")); });
    // Stops on a wrong count, as the lines below index the questions.
    ASSERT_EQ(prompt.Questions().size(), 2);
    EXPECT_EQ(prompt.Questions()[0].Type, TScriptedPrompt::TQuestionType::Error);
    // A keyboard error says what to do about it; the log keeps the error alone.
    EXPECT_EQ(prompt.Texts(),
              QStringList({QStringLiteral("Invalid file format"),
                           QStringLiteral("Keyboard not connected\nCheck the cable, and that the "
                                          "keyboard is the one chosen in the device list.")}));
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(
        Errors()[1].endsWith(QStringLiteral("[ERROR] AppException: Keyboard not connected")))
        << Errors()[1].toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExceptionHandlerTest, ACancelledJobIsSilent) {
    // EAbort ends a job without a message or a log entry, so code can use it to leave a job the
    // user has cancelled.
    handler.Run([] { throw EAbort(); });
    EXPECT_TRUE(prompt.Questions().isEmpty());
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(ExceptionHandlerTest, ADefectOffersAReportAndOkSendsNothing) {
    // False stands for closing the report window with OK, true for sending the report.
    prompt.AnswerReport(false);
    handler.Run([] { throw std::out_of_range("list index out of bounds"); });
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions()[0].Type, TScriptedPrompt::TQuestionType::Report);
    EXPECT_EQ(prompt.Questions()[0].Text, QStringLiteral("list index out of bounds"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(ExceptionHandlerTest, SendReportOpensAMailToTheReportAddress) {
    // Set after the handler was built: it looks the address up when it reports, not at
    // construction.
    settings.SetReportAddress(QStringLiteral("bugs@example.org"));
    prompt.AnswerReport(true);
    handler.Run([] { throw std::bad_alloc(); });
    ASSERT_EQ(opened.size(), 1);
    const QUrl& mail = opened.front();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("bugs@example.org"));
    // The body is percent-encoded in the link and must be decoded before its lines can be
    // compared.
    const QString body = QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains(QStringLiteral("Error class : std::bad_alloc\r\n")))
        << body.toStdString();
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(ExceptionHandlerTest, AFailedSendIsLoggedAndShown) {
    opens = false;
    prompt.AnswerReport(true);
    // Answers the second window, the message about the failed send; the first answer went to the
    // report.
    prompt.AnswerButton(QMessageBox::Ok);
    handler.Run([] { throw std::runtime_error("broken"); });
    ASSERT_EQ(prompt.Questions().size(), 2);
    const auto& failure = prompt.Questions()[1];
    EXPECT_EQ(failure.Kind, TPromptKind::Error);
    EXPECT_EQ(failure.Text,
              QStringLiteral("Error sending message.\nNo mail program could be started."));
    // The original error is logged as well as the failed send, so the cause is not lost when no
    // mail goes out.
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains(QStringLiteral("HandleException: Error sending message.")));
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(ExceptionHandlerTest, ErrorsEscapingAnEventHandlerReachTheHandler) {
    // Needs the test program itself to run on a TGuardedApplication; with a plain QApplication the
    // cast gives null and the test stops.
    auto* app = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    struct TThrowing : QObject {
        bool event(QEvent*) override { throw EError(QStringLiteral("From an event")); }
    } target;
    app->SetExceptionHandler(&handler);
    QEvent event(QEvent::User);
    // The exception must not leave sendEvent; the event counts as not handled. An EXPECT is used
    // so that the handler is taken off again even on failure.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    // The application outlives this fixture, so it must not keep a pointer to the fixture's
    // handler.
    app->SetExceptionHandler(nullptr);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("From an event")});
}

TEST(ErrorReportTest, SixLinesAndAMailThatDecodesBackToThem) {
    // The error text holds a percent sign, an ampersand and a non-ASCII letter, each of which
    // would damage the link if it were not encoded.
    TErrorReport report{QStringLiteral("Tastix"),
                        QStringLiteral("std::runtime_error"),
                        QStringLiteral("50% & more: \u00fcber"),
                        QStringLiteral("0.1.0.0"),
                        QStringLiteral("linux.6.1.0.Debian GNU/Linux 12 (bookworm)"),
                        QDateTime(QDate(2026, 12, 15), QTime(7, 5))};
    const QStringList lines = report.Text().split(QStringLiteral("\r\n"));
    // Splitting keeps empty parts, so six also means that no line break follows the last line.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Application : Tastix"));
    EXPECT_EQ(lines[1], QStringLiteral("Error class : std::runtime_error"));
    EXPECT_EQ(lines[2], QStringLiteral("Error text  : 50% & more: \u00fcber"));
    EXPECT_EQ(lines[3], QStringLiteral("Application version: 0.1.0.0"));
    EXPECT_EQ(lines[4], QStringLiteral("OS version: linux.6.1.0.Debian GNU/Linux 12 (bookworm)"));
    // Only the labels are checked, which leaves the format of date and time open.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Date: "))) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].contains(QStringLiteral(" Time: ")));

    const QUrl mail = report.Mail(QStringLiteral("support@tastix.org"));
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Tastix"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), report.Text());
    // Subject and body only: an unencoded "&" in the error text would have split off a third item.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST(ErrorWindowTest, SendReportIsItsOwnResult) {
    TfmError window(QStringLiteral("list index out of bounds"));
    SaveScreenshot(window, QStringLiteral("error-report"));
    QPushButton* send = nullptr;
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Send report"))
            send = button;
    ASSERT_NE(send, nullptr);
    // open() returns at once, where exec() would block before the click below could happen.
    window.open();
    send->click();
    // The window closes with a result of its own, by which a caller can tell sending from a plain
    // OK.
    EXPECT_EQ(window.result(), TfmError::SendReport);
}
