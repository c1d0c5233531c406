#pragma once

#include "device/KeyboardDriver.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

// The driver's clock and the simulator's are one manual clock: the driver's sleeps are what
// moves the keyboard's restart along, so no test waits for real time.
class TSimDeviceClock : public IDeviceClock {
public:
    explicit TSimDeviceClock(std::shared_ptr<ISimClock> clock) : clock_(std::move(clock)) {}
    int64_t NowMs() const override { return clock_->NowMs(); }
    void SleepMs(int ms) override { clock_->SleepMs(ms); }

private:
    std::shared_ptr<ISimClock> clock_;
};

// A driver talking to an in-process simulated keyboard; the log lines it leaves are kept.
class SimDriverTest : public testing::Test {
protected:
    SimDriverTest() : SimDriverTest(TSimState::Default()) {}

    explicit SimDriverTest(const TSimState& state)
        : simulator_(std::make_shared<TKeyboardSimulator>(clock_, state)) {
        log_.SetOnLog([this](const QString& line) { logLines_ << line; });
        driver_.SetLog(&log_);
        driver_.SetClock(std::make_shared<TSimDeviceClock>(clock_));
        driver_.SetDevice(std::make_shared<TSimKeyboard>(simulator_));
    }

    int LogCount(const QString& line) const { return logLines_.count(line); }
    // Requests the keyboard saw while `action` ran.
    template <class F> int RequestsDuring(F&& action) {
        const int before = simulator_->RequestCount();
        action();
        return simulator_->RequestCount() - before;
    }

    std::shared_ptr<TManualSimClock> clock_ = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> simulator_;
    TLogFile log_{QDir::tempPath()};
    QStringList logLines_;
    TKeyboardDriver driver_;
};

// The message of the error `action` raises, empty when it raises none.
template <class E = EError, class F> QString ErrorOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return QString();
}
