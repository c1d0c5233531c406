// Reads arbitrary bytes as the keyboard simulator's state file. A state that loads must save
// and load back unchanged, and a keyboard started with it must answer the program's
// commands (device information, mode switches, memory reads and writes near the reported
// sizes) with answers or errors, never anything else.
#include "FuzzSupport.h"
#include "device/KeyboardDriver.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/Error.h"

#include <QTemporaryDir>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// One clock for both sides: the driver's waits move the keyboard's restart along.
class TSharedClock : public IDeviceClock {
public:
    explicit TSharedClock(std::shared_ptr<TManualSimClock> clock) : clock_(std::move(clock)) {}
    int64_t NowMs() const override { return clock_->NowMs(); }
    void SleepMs(int ms) override { clock_->SleepMs(ms); }

private:
    std::shared_ptr<TManualSimClock> clock_;
};

void Try(const std::function<void()>& action) {
    try {
        action();
    } catch (const EError&) {
    }
}

void Drive(const TSimState& state) {
    auto clock = std::make_shared<TManualSimClock>();
    TKeyboardDriver driver;
    driver.SetLog(&QuietLog());
    driver.SetClock(std::make_shared<TSharedClock>(clock));
    driver.SetDevice(
        std::make_shared<TSimKeyboard>(std::make_shared<TKeyboardSimulator>(clock, state)));
    for (const TAppMode appMode : {amProgram, amLoader}) {
        for (const TDataMode dataMode : {dmData, dmProgram}) {
            Try([&] { driver.SetMode(appMode, dataMode); });
            Try([&] {
                const TDeviceInfo info = driver.GetDeviceInfo();
                for (const uint32_t address :
                     {0u, uint32_t(info.MemSize) - 1, uint32_t(info.MemSize), 0xFF80u}) {
                    const auto at = static_cast<uint16_t>(address);
                    Try([&] { driver.ReadMemory(at, 128); });
                    Try([&] { driver.WriteMemory(at & 0xFF00, QByteArray(256, '\x5A')); });
                }
            });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TScratchFile input(QStringLiteral("input.json"));
    static QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("copy.json"));
    TSimState state;
    try {
        state = TSimStateFile::Load(input.Write(data, size));
    } catch (const EError&) {
        return 0;
    }
    TSimStateFile::Save(state, copy);
    Check(TSimStateFile::Load(copy) == state);
    Drive(state);
    return 0;
}
