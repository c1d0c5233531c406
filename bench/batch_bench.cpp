// The largest layout written into four simulated keyboards at once, each answering after
// 1 ms, against the same write into one keyboard, in one run: with a worker per keyboard the
// four take about as long as one (the bound is 1.2 x).
#include "LargeSimKeyboard.h"
#include "LargestImage.h"
#include "device/KeyboardDriver.h"
#include "manager/KeyboardBatch.h"
#include "manager/KeyboardManager.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/prctl.h>

namespace {

constexpr int LatencyMs = 1;
constexpr double Bound = 1.2;

// Seconds to write the layout into that many keyboards at once, with verification and backup.
double WriteInto(int keyboards, TKeyboardManager& manager, TKBLayout& layout) {
    std::vector<IKeyboardDevicePtr> devices;
    for (int i = 0; i < keyboards; ++i) {
        auto simulator = std::make_shared<TKeyboardSimulator>(nullptr, LargeKeyboard());
        // The keyboard's restart is its own time, not the program's.
        simulator->SetRestartMs(0);
        simulator->SetLatencyMs(LatencyMs);
        devices.push_back(std::make_shared<TSimKeyboard>(simulator, i + 2));
    }
    TKeyboardBatch batch(manager, devices);
    for (int i = 0; i < keyboards; ++i)
        batch.Manager(i).KeyboardDriver().SetModeSwitchDelay(0);
    batch.CopyLayout(layout);
    const auto start = std::chrono::steady_clock::now();
    batch.Start([](TKeyboardManager& keyboard, TKBLayout& copy) { keyboard.WriteLayout(copy); });
    while (!batch.WaitFor(std::chrono::milliseconds(100))) {
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    for (int i = 0; i < keyboards; ++i)
        if (batch.Result(i).State != osSucceeded)
            return -1;
    return elapsed.count();
}

void BM_WriteLargestLayoutIntoFourKeyboards(benchmark::State& state) {
    QTemporaryDir dir;
    TLogFile log(dir.filePath(QStringLiteral("Logs")));
    TAppSettings settings(dir.filePath(QStringLiteral("tastix.ini")), log);
    log.SetEnabled(false);
    TKeyboardManager manager(QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log);
    manager.LoadData();
    manager.SetBackupDir(dir.filePath(QStringLiteral("Backups")));
    TKBLayout& layout = *manager.CreateLayout();
    layout.SetKeyboard(manager.Keyboards().ItemByID(LargestModel));
    FillLargestImage(layout);
    // Timed sleeps without slack, so that a quiet machine answers in 1 ms, not up to 1.05.
    prctl(PR_SET_TIMERSLACK, 1UL);

    double one = 0;
    double four = 0;
    for (auto _ : state) {
        const double oneRun = WriteInto(1, manager, layout);
        const double fourRun = WriteInto(4, manager, layout);
        if (oneRun < 0 || fourRun < 0) {
            state.SkipWithError("a keyboard failed");
            return;
        }
        state.SetIterationTime(fourRun);
        one += oneRun;
        four += fourRun;
    }
    const double ratio = four / one;
    state.counters["one_keyboard_s"] = one / double(state.iterations());
    state.counters["four_keyboards_s"] = four / double(state.iterations());
    state.counters["ratio"] = ratio;
    state.counters["bound"] = Bound;
    if (ratio > Bound)
        state.counters["over_bound"] = 1;
}
BENCHMARK(BM_WriteLargestLayoutIntoFourKeyboards)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
