#pragma once

#include <QElapsedTimer>
#include <atomic>
#include <cstdint>

// The simulator's sense of time: restart windows and latencies are measured with it, so tests
// swap in a manual clock and never wait.
class ISimClock {
public:
    virtual ~ISimClock() = default;
    virtual int64_t NowMs() const = 0;
    virtual void SleepMs(int64_t ms) = 0;
};

// Wall-clock time of a running program.
class TSystemSimClock : public ISimClock {
public:
    TSystemSimClock();
    int64_t NowMs() const override;
    void SleepMs(int64_t ms) override;

private:
    QElapsedTimer timer_;
};

// Time that moves only when someone sleeps on it or advances it: a sleeping caller is back at
// once with the clock further on.
class TManualSimClock : public ISimClock {
public:
    int64_t NowMs() const override { return now_.load(); }
    void SleepMs(int64_t ms) override { Advance(ms); }
    void Advance(int64_t ms) {
        if (ms > 0)
            now_ += ms;
    }

private:
    std::atomic<int64_t> now_{0};
};
