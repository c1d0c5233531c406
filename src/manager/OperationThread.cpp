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
    auto begun = std::make_shared<std::promise<void>>();
    std::future<void> started = begun->get_future();
    {
        std::lock_guard lock(mutex_);
        if (state_ == osRunning)
            throw EError(QStringLiteral("Executing ") + operationName_);
        state_ = osRunning;
        errorText_.clear();
        operationName_ = operation->Name();
        // The job and the worker before this one belong to this run alone.
        worker_ = std::make_shared<TNotifyThread>(
            [this, operation = std::move(operation), previous = worker_, begun]() mutable {
                begun->set_value();
                // The last run may still be handing over its end (this run may have been
                // started from its completion): its thread ends before this job begins.
                if (previous)
                    previous->Wait();
                previous.reset();
                Run(operation);
            });
        worker_->Start();
    }
    started.wait();
}

void TOperationThread::Wait() {
    for (;;) {
        std::shared_ptr<TNotifyThread> worker;
        {
            std::lock_guard lock(mutex_);
            worker = worker_;
        }
        if (!worker || worker->IsCurrent())
            return;
        worker->Wait();
        // A completion may have started the next run meanwhile.
        std::lock_guard lock(mutex_);
        if (worker_ == worker)
            return;
    }
}

void TOperationThread::Run(const IOperationPtr& operation) {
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
    // A cancel is the user's wish, not a fault.
    if (end == osAborted)
        Log().Write(QStringLiteral("Cancelled"));
    else if (end == osFailed)
        Log().Error(errorText);
    {
        std::lock_guard lock(mutex_);
        state_ = end;
        errorText_ = errorText;
    }
    // From here on the next run may begin: this one only reports its end.
    Complete(operation);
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

QString TOperationThread::OperationName() const {
    std::lock_guard lock(mutex_);
    return operationName_;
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
