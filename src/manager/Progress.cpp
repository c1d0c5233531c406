/*
 * Keeps the figures of one transfer behind a recursive mutex, so that a worker can write them
 * while a window reads them. Start sets up a transfer and each Step derives elapsed time, bytes
 * done and speed from the position it is given. Stop and Abort only set flags; Step turns them
 * into EAbort on the thread that calls it. The next Start clears a stop, while an abort lasts
 * until Reset.
 */
#include "manager/Progress.h"

#include "support/Error.h"
#include "support/ProcessWide.h"

#include <chrono>

namespace {

// The steady clock is unaffected by changes to the system time, so differences between two
// readings cannot go negative.
int64_t SteadyTicks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString ByteText(int64_t bytes) {
    return (bytes == 1 ? QStringLiteral("%1 byte") : QStringLiteral("%1 bytes")).arg(bytes);
}

// Whole seconds, halves to even.
int RoundedSeconds(int64_t ms) {
    // 2500 ms gives 2, 2501 ms gives 3 and 3500 ms gives 4.
    int64_t seconds = ms / 1000;
    const int64_t rest = ms % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
        ++seconds;
    return static_cast<int>(seconds);
}

} // namespace

TProgress::TProgress() : TProgress(SteadyTicks) {}

TProgress::TProgress(TTickSource ticks) : ticks_(std::move(ticks)) {}

void TProgress::Start(int count, int blockSize, const QString& caption) {
    TGuard guard(mutex_);
    caption_ = caption;
    speedText_.clear();
    count_ = count;
    blockSize_ = blockSize;
    // Widened before multiplying, since the product of two int values may not fit an int.
    sizeText_ = ByteText(int64_t(count) * blockSize);
    doneText_.clear();
    // aborted_ is left alone on purpose: a transfer started after Abort must still fail at its
    // first Step.
    cancelled_ = false;
    startTick_ = ticks_();
    active_ = true;
}

void TProgress::Step(int position, int blockSize) {
    TGuard guard(mutex_);
    // Tested before any field changes, so a stopped transfer keeps the figures of its last
    // accepted step.
    if (cancelled_ || aborted_)
        throw EAbort();
    position_ = position;
    blockSize_ = blockSize;
    elapsed_ = RoundedSeconds(ticks_() - startTick_);
    const int64_t done = int64_t(position) * blockSize;
    doneText_ = ByteText(done);
    // The average since Start, in whole bytes. Up to 500 ms elapsed_ rounds to 0, so the test also
    // prevents a division by zero. Position 40 with 128-byte blocks after 2500 ms gives 5120 / 2 =
    // 2560 bytes/s.
    if (elapsed_ > 0)
        speedText_ = QStringLiteral("%1 bytes/s").arg(done / elapsed_);
}

void TProgress::Stop() {
    TGuard guard(mutex_);
    active_ = false;
    cancelled_ = true;
}

void TProgress::Abort() {
    TGuard guard(mutex_);
    aborted_ = true;
    active_ = false;
    cancelled_ = true;
}

void TProgress::CheckAborted() const {
    TGuard guard(mutex_);
    if (aborted_)
        throw EAbort();
}

void TProgress::Reset() {
    TGuard guard(mutex_);
    aborted_ = false;
    caption_.clear();
    active_ = false;
    startTick_ = 0;
    statusText_.clear();
    elapsed_ = 0;
    position_ = 0;
    count_ = 0;
    blockSize_ = 0;
    speedText_.clear();
    sizeText_.clear();
    doneText_.clear();
}

void TProgress::SetStatusText(const QString& text) {
    TGuard guard(mutex_);
    statusText_ = text;
}

// As the mutex is recursive, a thread holding Lock() can call the getters without blocking itself
// and read values that all belong to the same step.
QString TProgress::Caption() const {
    TGuard guard(mutex_);
    return caption_;
}

bool TProgress::Active() const {
    TGuard guard(mutex_);
    return active_;
}

int64_t TProgress::StartTick() const {
    TGuard guard(mutex_);
    return startTick_;
}

QString TProgress::StatusText() const {
    TGuard guard(mutex_);
    return statusText_;
}

int TProgress::Elapsed() const {
    TGuard guard(mutex_);
    return elapsed_;
}

int TProgress::Position() const {
    TGuard guard(mutex_);
    return position_;
}

bool TProgress::Cancelled() const {
    TGuard guard(mutex_);
    return cancelled_;
}

int TProgress::Count() const {
    TGuard guard(mutex_);
    return count_;
}

QString TProgress::SpeedText() const {
    TGuard guard(mutex_);
    return speedText_;
}

QString TProgress::SizeText() const {
    TGuard guard(mutex_);
    return sizeText_;
}

QString TProgress::DoneText() const {
    TGuard guard(mutex_);
    return doneText_;
}

int TProgress::BlockSize() const {
    TGuard guard(mutex_);
    return blockSize_;
}

int TProgress::Percent() const {
    TGuard guard(mutex_);
    // Rounds down, so 199 of 200 gives 99, and 100 appears only once position reaches count. A
    // count of 0, as before the first Start, gives 0.
    return count_ == 0 ? 0 : static_cast<int>(int64_t(position_) * 100 / count_);
}

QString TProgress::PercentText() const {
    return QStringLiteral("%1 %").arg(Percent());
}

QString TProgress::ElapsedText() const {
    return QString::number(Elapsed());
}

QString TProgress::PositionText() const {
    return QString::number(Position());
}

QString TProgress::CountText() const {
    return QString::number(Count());
}

int64_t TProgress::ElapsedMs() const {
    TGuard guard(mutex_);
    return active_ ? ticks_() - startTick_ : 0;
}

TProgress& TProgress::Instance() {
    return TProcessWide<TProgress>::Instance();
}

void TProgress::Free() {
    TProcessWide<TProgress>::Free();
}
