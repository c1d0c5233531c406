#pragma once

#include "device/DeviceClock.h"

#include <cstdint>

// A broken invariant stops the fuzzer at once, with the input that broke it.
inline void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The driver's pauses cost no time while fuzzing.
class TFuzzClock : public IDeviceClock {
public:
    int64_t NowMs() const override { return now_; }
    void SleepMs(int ms) override { now_ += ms; }

private:
    int64_t now_ = 0;
};
