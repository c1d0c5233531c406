#pragma once

#include <QElapsedTimer>
#include <cstdint>

// Time as the driver sees it while it waits for a keyboard to restart; tests give it a clock
// that moves only when slept on.
class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual int64_t NowMs() const = 0;
    virtual void SleepMs(int ms) = 0;
};

class TSystemDeviceClock : public IDeviceClock {
public:
    TSystemDeviceClock() { timer_.start(); }
    int64_t NowMs() const override { return timer_.elapsed(); }
    void SleepMs(int ms) override;

private:
    QElapsedTimer timer_;
};
