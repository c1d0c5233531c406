/*
 * Drives the progress window with a tracker that the tests step by hand, and checks what the
 * window shows and how a job is stopped. In the fixture tests the tracker is changed first, and
 * Poll() then carries its values into the window's fields. A request to stop goes through the
 * prompt. After Yes the tracker throws EAbort out of the job's next Step(), and after No the job
 * goes on. The last part checks from a second thread that the tracker stays locked while the
 * question is open.
 */
#include "ui/device/ProgressWindow.h"

#include "DialogButtons.h"
#include "Screenshots.h"
#include "ScriptedPrompt.h"
#include "manager/Progress.h"
#include "support/Error.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Compared word for word with the text the prompt records, so a change to the question in the
// window has to be made here too.
const QString StopQuestion = QStringLiteral("Operation is in progress. Cancel operation?");

// The tracker on a clock the test moves; the window polled by hand instead of by its timer.
class ProgressWindowTest : public ::testing::Test {
protected:
    // The clock lambda reads the member now on every call, so adding to now is all it takes to let
    // time pass for the tracker.
    ProgressWindowTest() : progress([this] { return now; }), window(progress, prompt) {}

    // Leaves the window showing a transfer of 10 steps of 128 bytes, halted at step 3 after 1500
    // ms. The figures expected in ShowsTheTrackersValues follow from these numbers.
    void StartTransfer() {
        progress.Reset();
        window.JobStarted();
        progress.Start(10, 128, QStringLiteral("Writing layout"));
        // The time has to pass between Start() and Step(), or the elapsed time and the speed would
        // have nothing to show.
        now += 1500;
        progress.SetStatusText(QStringLiteral("Write memory"));
        progress.Step(3, 128);
        window.Poll();
    }

    // The name must be the object name of a line edit in the window: findChild() returns null for
    // any other, and the result is used at once.
    QString Field(const char* name) const {
        return window.findChild<QLineEdit*>(QLatin1String(name))->text();
    }

    // Milliseconds. Declared before the tracker that reads it, and the window comes last because
    // it is built from the tracker and the prompt.
    int64_t now = 1000;
    TProgress progress;
    TScriptedPrompt prompt;
    TfmProgress window;
};

} // namespace

// JobStarted() alone must not bring up the window, even when polled: here Start() is never called,
// as in a job that ends before it transfers anything.
TEST_F(ProgressWindowTest, StaysHiddenUntilATransferStarts) {
    progress.Reset();
    window.JobStarted();
    window.Poll();
    EXPECT_FALSE(window.isVisible());
    window.JobEnded();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompt.Questions().isEmpty());
}

TEST_F(ProgressWindowTest, ShowsTheTrackersValues) {
    StartTransfer();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(Field("statusText"), QStringLiteral("Write memory"));
    EXPECT_EQ(Field("percentText"), QStringLiteral("30 %"));
    // 1500 ms show as 2 whole seconds. The speed below agrees with that rounded figure: 384 bytes
    // / 2 s = 192 bytes/s, where 1.5 s would give 256.
    EXPECT_EQ(Field("elapsedText"), QStringLiteral("2"));
    EXPECT_EQ(Field("sizeText"), QStringLiteral("1280 bytes"));
    EXPECT_EQ(Field("speedText"), QStringLiteral("192 bytes/s"));
    // Three steps of 128 bytes are done: 3 * 128 = 384, out of 10 * 128 = 1280.
    EXPECT_EQ(Field("doneText"), QStringLiteral("384 bytes"));
    EXPECT_EQ(Field("positionText"), QStringLiteral("3"));
    EXPECT_EQ(Field("countText"), QStringLiteral("10"));
    const auto* bar = window.findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 3);
    SaveScreenshot(window, QStringLiteral("progress"));
    // Clear() empties the window itself; the tracker still stands at step 3.
    window.Clear();
    EXPECT_TRUE(Field("percentText").isEmpty());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ProgressWindowTest, StopAnsweredNoKeepsTheJobRunning) {
    StartTransfer();
    // Queued before the key press, because the question is asked and answered inside keyClick().
    prompt.AnswerButton(QMessageBox::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    // An abort would show here as an exception, so a quiet Step() proves that No left the job
    // alone.
    EXPECT_NO_THROW(progress.Step(4, 128));
    ASSERT_EQ(prompt.Texts(), QStringList{StopQuestion});
    EXPECT_EQ(prompt.Questions().front().Kind, TPromptKind::Warning);
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

// The real question box, not the script: it opens below the window, clear of the figures.
TEST(ProgressQuestionTest, TheStopQuestionOpensBelowTheFigures) {
    int64_t now = 1000;
    TProgress progress([&now] { return now; });
    TQtPrompt prompt;
    TfmProgress window(progress, prompt);
    progress.Reset();
    window.JobStarted();
    progress.Start(10, 128, QStringLiteral("Writing layout"));
    now += 1500;
    progress.Step(3, 128);
    window.Poll();
    ASSERT_TRUE(window.isVisible());
    // Taken before the question opens, and with the window frame, as both boxes are compared by
    // their outer edges.
    const QRect figures = window.frameGeometry();

    QRect question;
    // The real box runs its own event loop inside keyClick(), so the test can't go on to answer
    // it. The timer fires in that loop and clicks No from there.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // There is no modal widget until the box is up; the timer then simply tries again 20 ms
        // later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        answer.stop();
        // Read before the click, which closes the box.
        question = box->frameGeometry();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    answer.start();
    QTest::keyClick(&window, Qt::Key_Escape);
    // Still null if the timer never met a visible box, in which case the comparisons below would
    // mean nothing.
    ASSERT_FALSE(question.isNull());
    EXPECT_TRUE(window.isVisible());
    EXPECT_GT(question.top(), figures.bottom());
    EXPECT_LE(std::abs(question.center().x() - figures.center().x()), 2);
    window.JobEnded();
}

// Yes hides the window at once, but the job learns of it only when it next reports a step: that
// call throws EAbort on the job's side.
TEST_F(ProgressWindowTest, StopAnsweredYesAbortsTheJobAtItsNextStep) {
    StartTransfer();
    prompt.AnswerButton(QMessageBox::Yes);
    EXPECT_FALSE(window.close() && window.isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_THROW(progress.Step(4, 128), EAbort);
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST_F(ProgressWindowTest, TheEndOfTheJobClosesTheWindowWithoutAsking) {
    StartTransfer();
    window.JobEnded();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompt.Questions().isEmpty());
    // Polling after the end shows nothing again.
    window.Poll();
    EXPECT_FALSE(window.isVisible());
}

namespace {

// Answers the stop question only after checking that another thread cannot reach the tracker
// while it is open, and optionally lets the job end meanwhile.
class TLockCheckingPrompt : public TScriptedPrompt {
public:
    // The window needs the prompt to be built, so the prompt can't be given the finished window.
    // It takes a reference to the caller's pointer, which is filled in afterwards.
    TLockCheckingPrompt(TProgress& progress, TfmProgress*& window)
        : progress_(progress), window_(window) {}

    QMessageBox::StandardButton Ask(QWidget* parent, TPromptKind kind, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escape) override {
        // launch::async forces a real thread. A deferred task would run on the asking thread, and
        // wait_for() would report it as deferred rather than timed out.
        auto worker = std::async(std::launch::async, [this] { return progress_.Position(); });
        // Position() should return at once when the lock is free, so no result after 100 ms is
        // taken as blocked.
        BlockedWhileAsking =
            worker.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout;
        if (EndJobWhileAsking)
            window_->JobEnded();
        const auto answer =
            TScriptedPrompt::Ask(parent, kind, title, text, buttons, defaultButton, escape);
        // The worker's access completes once the lock is released. Its future is kept, not
        // waited for: waiting here, under the lock, would never end.
        pending_.push_back(std::move(worker));
        return answer;
    }

    bool BlockedWhileAsking = false;
    bool EndJobWhileAsking = false;

private:
    TProgress& progress_;
    TfmProgress*& window_;
    // The destructor of a future from std::async waits for its thread, so the workers are joined
    // when the prompt is destroyed. The tracker they read must outlive the prompt, which is why
    // the test declares it first.
    std::vector<std::future<int>> pending_;
};

} // namespace

TEST(ProgressWindowLockTest, TheQuestionHoldsTheTrackersLock) {
    TProgress progress;
    TfmProgress* window = nullptr;
    TLockCheckingPrompt prompt(progress, window);
    TfmProgress progressWindow(progress, prompt);
    // Must be set before the first question that ends the job, since Ask() calls JobEnded()
    // through this pointer.
    window = &progressWindow;
    progressWindow.JobStarted();
    progress.Start(4, 256, QStringLiteral("Reading layout"));
    progressWindow.show();
    prompt.AnswerButton(QMessageBox::No);
    ClickCancel(progressWindow); // its Stop button
    EXPECT_TRUE(prompt.BlockedWhileAsking);
    EXPECT_TRUE(progressWindow.isVisible());

    // A job that ends while the question is open closes the window whatever the answer.
    prompt.EndJobWhileAsking = true;
    // No would normally keep the window open, so its closing below can come only from the job's
    // end.
    prompt.AnswerButton(QMessageBox::No);
    ClickCancel(progressWindow); // its Stop button
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}
