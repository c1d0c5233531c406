#pragma once

#include "device/DeviceClock.h"
#include "device/KeyboardDevice.h"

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

// A keyboard whose frames the fuzz input answers; everything but the exchange is inert.
class TFuzzKeyboard : public IKeyboardDevice {
public:
    void Open() override {}
    void Close() override {}
    int GetID() const override { return 1; }
    QString GetDisplayName() const override { return QStringLiteral("Fuzz keyboard"); }
    uint8_t GetIndicators() const override { return 0; }
    QString GetName() const override { return QStringLiteral("fuzz"); }
    QString GetPath() const override { return {}; }
    void SetIndicators(uint8_t) override {}
    void SetPath(const QString&) override {}
};
