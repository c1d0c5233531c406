#pragma once

#include "manager/NotifyThread.h"
#include "manager/Operation.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class TLogFile;

enum TOperationState { osIdle = 0, osRunning = 1, osFailed = 2, osAborted = 3, osSucceeded = 4 };

// Runs one device job at a time on a worker thread of its own and reports its end through
// OnComplete. Every error of a job is caught here: logged, kept as ErrorText, and turned into
// the state; a cancelled job ends aborted. The next job may be started from the completion of
// the last one: each run keeps its job and its worker to itself, and a run that has reported
// its end touches nothing the next one uses.
class TOperationThread {
public:
    using TCompleteEvent =
        std::function<void(TOperationThread& sender, const IOperationPtr& operation)>;
    // Takes the completion call and runs it where the caller wants it, now or later: a window
    // queues it onto its own thread. The worker waits until the call has run (or was
    // dropped). Without one, the completion runs on the worker itself.
    using TDelivery = std::function<void(std::function<void()> call)>;

    explicit TOperationThread(TLogFile* log = nullptr);
    // Waits for the last run to end.
    ~TOperationThread();
    TOperationThread(const TOperationThread&) = delete;
    TOperationThread& operator=(const TOperationThread&) = delete;

    // Runs the operation on a new worker and returns once it has begun; also from within
    // OnComplete. While a run is in progress it fails with "Executing " and that job's name.
    void Start(IOperationPtr operation);
    // Returns once the last run and its completion call have ended. Not on the thread the
    // delivery hands the completion to while a run is in progress.
    void Wait();

    TOperationState State() const;
    bool Running() const { return State() == osRunning; }
    bool Failed() const { return State() == osFailed; }
    bool Succeeded() const { return State() == osSucceeded; }
    bool Aborted() const { return State() == osAborted; }
    // The name of the job running, else of the last one.
    QString OperationName() const;
    // The message of the error that ended the last run; empty after a success.
    QString ErrorText() const;

    void SetOnComplete(TCompleteEvent handler);
    void SetDelivery(TDelivery delivery);

    static TOperationThread& Instance();
    static void Free();

private:
    void Run(const IOperationPtr& operation);
    void Complete(const IOperationPtr& operation);
    TLogFile& Log() const;

    TLogFile* log_;
    mutable std::mutex mutex_;
    TOperationState state_ = osIdle;
    QString errorText_;
    QString operationName_;
    TCompleteEvent onComplete_;
    TDelivery delivery_;
    // The worker of the last run; each worker ends its predecessor before its job begins.
    std::shared_ptr<TNotifyThread> worker_;
};
