#pragma once

#include "manager/NotifyThread.h"
#include "manager/Operation.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TLogFile;

enum TOperationState { osIdle = 0, osRunning = 1, osFailed = 2, osAborted = 3, osSucceeded = 4 };

// Runs one device job at a time on a worker thread of its own and reports its end through
// OnComplete. Every error of a job is caught here: logged, kept as ErrorText, and turned into
// the state; a cancelled job ends aborted.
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

    // Runs the operation on a new worker and returns once it has begun. Not while a run is in
    // progress, and not from within OnComplete.
    void Start(IOperationPtr operation);
    // Returns once the last run and its completion call have ended. Not on the thread the
    // delivery hands the completion to.
    void Wait();

    TOperationState State() const;
    bool Running() const { return State() == osRunning; }
    bool Failed() const { return State() == osFailed; }
    bool Succeeded() const { return State() == osSucceeded; }
    bool Aborted() const { return State() == osAborted; }
    // The message of the error that ended the last run; empty after a success.
    QString ErrorText() const;

    void SetOnComplete(TCompleteEvent handler);
    void SetDelivery(TDelivery delivery);

    static TOperationThread& Instance();
    static void Free();

private:
    void Run();
    void Complete(const IOperationPtr& operation);
    TLogFile& Log() const;

    TLogFile* log_;
    mutable std::mutex mutex_;
    std::condition_variable startedChanged_;
    bool started_ = false;
    TOperationState state_ = osIdle;
    QString errorText_;
    IOperationPtr operation_;
    TCompleteEvent onComplete_;
    TDelivery delivery_;
    std::unique_ptr<TNotifyThread> worker_;
};
