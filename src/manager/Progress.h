#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>

// The record of the memory transfer in progress: the worker starts and steps it, the protocol
// driver writes the command it sends into StatusText, the progress window reads it and may stop
// it. A stopped transfer's next Step raises EAbort, which is how a device job is cancelled.
// Every member takes the lock; a reader holding Lock() pauses the worker at its next Step.
class TProgress {
public:
    // Milliseconds from any fixed start; tests pass their own clock.
    using TTickSource = std::function<int64_t()>;

    TProgress();
    explicit TProgress(TTickSource ticks);

    void Start(int count, int blockSize, const QString& caption);
    // Raises EAbort when the transfer was stopped.
    void Step(int position, int blockSize);
    void Stop();
    // Stops the whole job: this transfer and every later one raise EAbort at their next Step,
    // and CheckAborted raises it too, until Reset. What an interrupt asks for, whenever it
    // comes.
    void Abort();
    // Raises EAbort after Abort: the job's next exchange with the keyboard does not go out.
    void CheckAborted() const;
    // Clears every field but Cancelled, which keeps its value until the next Start; ends an
    // Abort.
    void Reset();

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

    void SetStatusText(const QString& text);

    QString Caption() const;
    bool Active() const;
    int64_t StartTick() const;
    QString StatusText() const;
    int Elapsed() const;
    int Position() const;
    bool Cancelled() const;
    int Count() const;
    // Bytes per block of the transfer, as Start and Step were given them.
    int BlockSize() const;
    QString SpeedText() const;
    QString SizeText() const;
    QString DoneText() const;

    int Percent() const;
    QString PercentText() const;
    QString ElapsedText() const;
    QString PositionText() const;
    QString CountText() const;
    // Milliseconds since Start while active, else 0.
    int64_t ElapsedMs() const;

    // The process-wide tracker.
    static TProgress& Instance();
    static void Free();

private:
    using TGuard = std::lock_guard<std::recursive_mutex>;

    mutable std::recursive_mutex mutex_;
    TTickSource ticks_;
    QString caption_;
    bool active_ = false;
    int64_t startTick_ = 0;
    QString statusText_;
    int elapsed_ = 0;
    int position_ = 0;
    bool cancelled_ = false;
    bool aborted_ = false;
    int count_ = 0;
    int blockSize_ = 0;
    QString speedText_;
    QString sizeText_;
    QString doneText_;
};
