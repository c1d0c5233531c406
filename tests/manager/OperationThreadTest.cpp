/*
 * Checks how a runner carries out one job at a time on a worker thread and reports its end.
 * Scripted jobs let a test decide when a job ends and how, while jobs from the manager run against
 * a simulated device. Without a delivery function the completion runs on the worker; with one, the
 * call is handed over, and TCallQueue lets the test's own thread run it. Every test waits for its
 * last job before it ends, because the jobs refer to the test's locals and to the manager.
 */
#include "manager/OperationThread.h"

#include "DeviceFixture.h"
#include "manager/Operations.h"

#include <QFile>
#include <atomic>
#include <deque>
#include <future>
#include <thread>

namespace {

// A job whose body the test chooses.
class TScriptedOperation : public IOperation {
public:
    explicit TScriptedOperation(std::function<void()> body) : body_(std::move(body)) {}
    // Does nothing, so a scripted job ends only when its body returns or throws.
    void Cancel() override {}
    void Execute() override { body_(); }
    QString Name() const override { return QStringLiteral("scripted job"); }

private:
    std::function<void()> body_;
};

// Completion calls queued the way a window queues them onto its own thread.
class TCallQueue {
public:
    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }
    // Blocks until a call is there, so it must not be used unless a job is still to end.
    void RunOne() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !calls_.empty(); });
        std::function<void()> call = std::move(calls_.front());
        calls_.pop_front();
        // Released before the call runs, because the call may start another job, whose own
        // completion needs this mutex in Post.
        lock.unlock();
        call();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> calls_;
};

} // namespace

class OperationThreadTest : public DeviceManagerTest {
protected:
    void SetUp() override {
        DeviceManagerTest::SetUp();
        // Records what the sender shows during the call, so that a test can compare it with the
        // state after Wait. The thread id tells where the call ran.
        runner.SetOnComplete([this](TOperationThread& sender, const IOperationPtr& operation) {
            completions.push_back(
                {sender.State(), sender.ErrorText(), operation, std::this_thread::get_id()});
        });
    }

    struct TCompletion {
        TOperationState state;
        QString errorText;
        IOperationPtr operation;
        std::thread::id thread;
    };

    // Uses the log of the base fixture, which outlives it, since members of a derived class are
    // destroyed first.
    TOperationThread runner{&log};
    std::vector<TCompletion> completions;
};

TEST_F(OperationThreadTest, StatesErrorTextAndCompletionOfEachRun) {
    EXPECT_EQ(runner.State(), osIdle);
    // The last run repeats the first after three that ended badly, which shows that neither the
    // state nor the error text carries over. An EAbort counts as aborted and not as failed, and a
    // standard exception hands on its own text.
    const struct {
        std::function<void()> body;
        TOperationState state;
        QString errorText;
    } runs[] = {
        {[] {}, osSucceeded, {}},
        {[] { throw EKeyboardException(QStringLiteral("Keyboard not connected")); }, osFailed,
         QStringLiteral("Keyboard not connected")},
        {[] { throw EAbort(); }, osAborted, QStringLiteral("Operation aborted")},
        {[] { throw std::runtime_error("plain"); }, osFailed, QStringLiteral("plain")},
        {[] {}, osSucceeded, {}},
    };
    for (const auto& run : runs) {
        auto operation = std::make_shared<TScriptedOperation>(run.body);
        runner.Start(operation);
        runner.Wait();
        EXPECT_EQ(runner.State(), run.state);
        EXPECT_EQ(runner.ErrorText(), run.errorText);
        ASSERT_FALSE(completions.empty());
        EXPECT_EQ(completions.back().state, run.state);
        EXPECT_EQ(completions.back().operation, operation);
        // No delivery is set in this test, so the completion must have come on the worker's
        // thread.
        EXPECT_NE(completions.back().thread, std::this_thread::get_id());
        // The runner let go of the job once the run ended.
        EXPECT_EQ(operation.use_count(), 2);
    }
    EXPECT_TRUE(Logged(QStringLiteral("[ERROR] Keyboard not connected")));
}

TEST_F(OperationThreadTest, StartReturnsOnceTheJobRunsAndTheCompletionIsDeliveredWhereAsked) {
    TCallQueue queue;
    runner.SetDelivery([&queue](std::function<void()> call) { queue.Post(std::move(call)); });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> running{false};
    // The job blocks until the promise is set, so it is certain to be still running when Start
    // returns.
    runner.Start(std::make_shared<TScriptedOperation>([&] {
        running = true;
        released.wait();
    }));
    EXPECT_TRUE(runner.Running());
    release.set_value();
    // The worker waits until this thread has run the completion.
    queue.RunOne();
    // Comes after RunOne, since the worker holds on until its completion has run. Waiting first
    // would block both threads for good.
    runner.Wait();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(runner.Succeeded());
    EXPECT_TRUE(running);
}

TEST_F(OperationThreadTest, ADroppedCompletionDoesNotHoldTheWorker) {
    // The call is destroyed without having run. If the worker insisted on its being run, the Wait
    // below would never return.
    runner.SetDelivery([](std::function<void()>) {});
    runner.Start(std::make_shared<TScriptedOperation>([] {}));
    runner.Wait();
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(runner.Succeeded());
}

TEST_F(OperationThreadTest, ReadLayoutHandsOverItsLayoutAndFailureLeavesIt) {
    // Written directly on this thread, so that the device holds a layout for the job to read.
    manager->WriteLayout(TestLayout());
    TKBLayout* layout = manager->CreateLayout();
    auto read = std::make_shared<TReadLayoutOperation>(*manager, *layout);
    runner.Start(read);
    runner.Wait();
    ASSERT_TRUE(runner.Succeeded()) << runner.ErrorText().toStdString();
    // The completion hands over the general job type, so the receiver gets at the layout by asking
    // whether the job is a layout operation.
    auto* result = dynamic_cast<ILayoutOperation*>(completions.back().operation.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetLayout(), layout);
    EXPECT_EQ(layout->KeyboardID(), 1);

    simulator->Unplug();
    runner.Start(std::make_shared<TReadLayoutOperation>(*manager, *manager->CreateLayout()));
    runner.Wait();
    EXPECT_TRUE(runner.Failed());
    EXPECT_EQ(runner.ErrorText(), QStringLiteral("Keyboard not connected"));
}

TEST_F(OperationThreadTest, CancelEndsATransferAsAbortedAndSilent) {
    settings.SetBackupBeforeWrite(false);
    TKBLayout& layout = TestLayout();
    auto write = std::make_shared<TWriteLayoutOperation>(*manager, layout);
    // Cancelled from the "window" once the third page is on its way.
    Device().tap = [&write](int, const QByteArray& payload) {
        // Cancel arrives while Execute is still in the middle of its transfer, so the job must
        // accept it during a run.
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 513)
            write->Cancel();
    };
    runner.Start(write);
    runner.Wait();
    EXPECT_TRUE(runner.Aborted());
    EXPECT_EQ(completions.back().state, osAborted);
    // Pages had already been sent when the cancel came, yet the start of the layout memory must
    // read as zeros afterwards, and the device must be back in its program mode.
    EXPECT_EQ(LayoutMemory().left(128), QByteArray(128, '\0'));
    EXPECT_EQ(simulator->AppMode(), smProgram);
}

TEST_F(OperationThreadTest, FileOperationsRunThroughTheManager) {
    const QString file = dir.filePath(QStringLiteral("memory.bin"));
    runner.Start(std::make_shared<TReadMemoryFileOperation>(*manager, file));
    runner.Wait();
    EXPECT_TRUE(runner.Succeeded());
    EXPECT_EQ(QFileInfo(file).size(), 16384);

    runner.Start(std::make_shared<TWriteMemoryFileOperation>(*manager, file));
    runner.Wait();
    EXPECT_TRUE(runner.Succeeded()) << runner.ErrorText().toStdString();

    const QString program = dir.filePath(QStringLiteral("program.prg"));
    runner.Start(std::make_shared<TReadFirmwareFileOperation>(*manager, program));
    runner.Wait();
    runner.Start(std::make_shared<TWriteFirmwareFileOperation>(*manager, program));
    runner.Wait();
    EXPECT_TRUE(runner.Succeeded()) << runner.ErrorText().toStdString();
    // The new program runs.
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_EQ(simulator->DataMode(), sdData);
}

// The window starts the next job from the end of the last one (firmware check, then the
// write); here the keyboard answers late, as one on a real bus does, and each next job starts
// either from within the completion call or right after it, where the worker is still
// winding down.
TEST_F(OperationThreadTest, JobsStartedFromTheLastOnesEndRunOneAfterAnother) {
    settings.SetBackupBeforeWrite(false);
    settings.SetVerifyAfterWrite(false);
    TKBLayout& layout = TestLayout();
    Device().tap = [](int, const QByteArray&) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    TCallQueue queue;
    runner.SetDelivery([&queue](std::function<void()> call) { queue.Post(std::move(call)); });
    // Counted on the worker and read on this thread, hence atomic. The plain counter of ended jobs
    // needs no such care, as the queue runs every completion on this thread.
    std::atomic<int> checks{0};
    const auto check = [&]() -> IOperationPtr {
        return std::make_shared<TScriptedOperation>([&] {
            manager->ReadWriteTarget();
            ++checks;
        });
    };
    const auto write = [&]() -> IOperationPtr {
        return std::make_shared<TWriteLayoutOperation>(*manager, layout);
    };
    constexpr int Rounds = 200;
    int ended = 0;
    runner.SetOnComplete([&](TOperationThread& sender, const IOperationPtr&) {
        ++ended;
        EXPECT_TRUE(sender.Succeeded()) << sender.ErrorText().toStdString();
        // After 1, 5, 9 and so on ended jobs the next one starts here, inside the completion,
        // while the worker is still waiting for this call to return. That count is odd, so a write
        // is due.
        if (ended < 2 * Rounds && ended % 4 == 1)
            sender.Start(write());
    });
    runner.Start(check());
    while (ended < 2 * Rounds) {
        queue.RunOne();
        // The other three of every four jobs start here, right after the completion. An even count
        // starts a check and an odd one a write: after 2 a check, after 3 a write, after 4 a
        // check. The bound keeps a job from starting after the last round.
        if (ended < 2 * Rounds && ended % 4 != 1)
            runner.Start(ended % 2 == 0 ? check() : write());
    }
    runner.Wait();
    // Of the 400 jobs, those started at the even counts 0 to 398 are checks, which makes 200.
    EXPECT_EQ(checks.load(), Rounds);
    EXPECT_EQ(LayoutMemory().left(ImageOf(layout).size()), ImageOf(layout));
}

TEST_F(OperationThreadTest, ASecondJobIsRefusedWhileOneRunsAndNothingWaitsForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    runner.Start(std::make_shared<TScriptedOperation>([&] { released.wait(); }));
    bool ran = false;
    try {
        // The first job is released only further down, so a Start that waited for it instead of
        // throwing would hang here.
        runner.Start(std::make_shared<TScriptedOperation>([&] { ran = true; }));
        ADD_FAILURE() << "a second job started";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Executing scripted job"));
    }
    EXPECT_TRUE(runner.Running());
    release.set_value();
    // The refused job must not have been queued either, so after the first one ends its body has
    // still not run.
    runner.Wait();
    EXPECT_TRUE(runner.Succeeded());
    EXPECT_FALSE(ran);
}
