#include "manager/OperationThread.h"

#include "support/Error.h"
#include "support/LogFile.h"
#include "support/ProcessWide.h"

#include <future>

namespace {

// Lets the worker go on once the completion call has run, or once the delivery dropped it
// without running it (a window that closed meanwhile), so the worker never waits forever.
class TCompletionSignal {
public:
    ~TCompletionSignal() { Set(); }
    void Set() {
        if (!set_) {
            set_ = true;
            done_.set_value();
        }
    }
    std::future<void> Future() { return done_.get_future(); }

private:
    std::promise<void> done_;
    bool set_ = false;
};

} // namespace

TOperationThread::TOperationThread(TLogFile* log) : log_(log) {}

TOperationThread::~TOperationThread() {
    Wait();
}

TLogFile& TOperationThread::Log() const {
    return log_ ? *log_ : TLogFile::Instance();
}

void TOperationThread::Start(IOperationPtr operation) {
    {
        std::lock_guard lock(mutex_);
        state_ = osRunning;
        operation_ = operation;
        started_ = false;
    }
    // The previous worker has ended its run or is about to.
    worker_.reset();
    worker_ = std::make_unique<TNotifyThread>([this] { Run(); });
    worker_->Start();
    std::unique_lock lock(mutex_);
    startedChanged_.wait(lock, [this] { return started_; });
}

void TOperationThread::Wait() {
    if (worker_ && !worker_->IsCurrent())
        worker_->Wait();
}

void TOperationThread::Run() {
    IOperationPtr operation;
    {
        std::lock_guard lock(mutex_);
        operation = operation_;
        state_ = osRunning;
        errorText_.clear();
        started_ = true;
    }
    startedChanged_.notify_all();

    TOperationState end = osSucceeded;
    QString errorText;
    try {
        operation->Execute();
    } catch (const EAbort& e) {
        end = osAborted;
        errorText = e.Message();
    } catch (const EError& e) {
        end = osFailed;
        errorText = e.Message();
    } catch (const std::exception& e) {
        end = osFailed;
        errorText = QString::fromLocal8Bit(e.what());
    }
    if (end != osSucceeded)
        Log().Error(errorText);
    {
        std::lock_guard lock(mutex_);
        state_ = end;
        errorText_ = errorText;
    }
    Complete(operation);
    std::lock_guard lock(mutex_);
    operation_.reset();
}

void TOperationThread::Complete(const IOperationPtr& operation) {
    TCompleteEvent handler;
    TDelivery delivery;
    {
        std::lock_guard lock(mutex_);
        handler = onComplete_;
        delivery = delivery_;
    }
    if (!handler)
        return;
    if (!delivery) {
        handler(*this, operation);
        return;
    }
    auto signal = std::make_shared<TCompletionSignal>();
    std::future<void> done = signal->Future();
    delivery([this, handler, operation, signal] {
        handler(*this, operation);
        signal->Set();
    });
    signal.reset();
    done.wait();
}

TOperationState TOperationThread::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

QString TOperationThread::ErrorText() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}

void TOperationThread::SetOnComplete(TCompleteEvent handler) {
    std::lock_guard lock(mutex_);
    onComplete_ = std::move(handler);
}

void TOperationThread::SetDelivery(TDelivery delivery) {
    std::lock_guard lock(mutex_);
    delivery_ = std::move(delivery);
}

TOperationThread& TOperationThread::Instance() {
    return TProcessWide<TOperationThread>::Instance();
}

void TOperationThread::Free() {
    TProcessWide<TOperationThread>::Free();
}
