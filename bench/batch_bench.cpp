// The largest layout written into four simulated keyboards at once, each answering after
// 1 ms, against the same write into one keyboard, in one run: with a worker per keyboard the
// four take about as long as one (the bound is 1.2 x).
#include "device/KeyboardDriver.h"
#include "manager/KeyboardBatch.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/KeyLock.h"
#include "model/Layers.h"
#include "model/MSR.h"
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
// KB-128: 128 keys, four layers, three tracks, eight key lock positions.
constexpr int LargestModel = 5;
constexpr uint16_t MemSize = 65535;

TSimState LargeKeyboard() {
    TSimState state = TSimState::Default();
    for (TSimDeviceInfo* info : {&state.ProgramInfo, &state.LoaderInfo}) {
        info->MemSize = MemSize;
        info->Model = LargestModel;
        info->Track3 = true;
        info->PosCount = 8;
    }
    state.LoaderInfo.KeyCount = 128;
    state.LayoutMemory = QByteArray(MemSize, '\0');
    state.ProgramMemory.resize(MemSize, '\0');
    return state;
}

// Every key a macro of twenty codes with a melody, on every layer; reader and key lock codes.
void FillLargest(TKBLayout& layout) {
    const QString melody = QStringLiteral("C1;10;5;E1;10;5;G1;20;7");
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        TLayer& layer = *layout.Layers()->Items(l);
        for (int k = 0; k < layer.Keys()->Count(); ++k) {
            TKey& key = *layer.Keys()->Items(k);
            key.SetKeyType(ktMacros);
            key.PressCodes()->TypeText(QStringLiteral("ABCDEFGHIJ"));
            key.ReleaseCodes()->TypeText(QStringLiteral("KLMNOPQRST"));
            key.Notes()->SetText(melody);
        }
        for (int t = 0; t < layer.MSR()->Tracks()->Count(); ++t) {
            layer.MSR()->Tracks()->Items(t)->Prefix()->TypeText(QStringLiteral("UV"));
            layer.MSR()->Tracks()->Items(t)->Suffix()->TypeText(QStringLiteral("WX"));
        }
        for (int p = 0; p < layer.KeyLock()->Count(); ++p)
            layer.KeyLock()->Items(p)->Codes()->TypeText(QStringLiteral("YZ"));
    }
}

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
    FillLargest(layout);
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
