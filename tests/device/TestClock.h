#pragma once

#include "device/DeviceClock.h"

#include <vector>

// Time that moves only when the driver sleeps; the sleeps are kept for the test to inspect.
class TTestDeviceClock : public IDeviceClock {
public:
    int64_t NowMs() const override { return now_; }
    void SleepMs(int ms) override {
        sleeps.push_back(ms);
        now_ += ms;
    }

    std::vector<int> sleeps;

private:
    int64_t now_ = 0;
};
