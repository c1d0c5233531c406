// Writing the largest layout into a keyboard and reading it back through the manager, against
// the in-process simulator answering each exchange after 1 ms. Reports the time against
// exchanges x 1 ms (the bound is 1.1; on a busy machine the keyboard's sleeps themselves run
// late, so the time is also given against the keyboard's measured answers, with the program's
// processor time per exchange), and the exchanges against the fewest the protocol's sequence
// allows, which they must equal; the read-back of the verification and the backup read are
// counted apart.
#include "LargeSimKeyboard.h"
#include "LargestImage.h"
#include "device/KeyboardDriver.h"
#include "manager/KeyboardManager.h"
#include "manager/Progress.h"
#include "model/Key.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <sys/prctl.h>

namespace {

constexpr int LatencyMs = 1;
constexpr double Bound = 1.1;

// The simulated keyboard, timing how long it takes to answer: a 1 ms sleep on a busy machine
// ends late, and that lateness is the machine's, not the program's.
class TTimedKeyboard : public TSimKeyboard {
public:
    using TSimKeyboard::TSimKeyboard;
    QByteArray SendFrame(const QByteArray& request, int attempts) override {
        const auto start = std::chrono::steady_clock::now();
        QByteArray answer = TSimKeyboard::SendFrame(request, attempts);
        answering += std::chrono::steady_clock::now() - start;
        return answer;
    }
    std::chrono::duration<double> answering{0};
};

// The simulated keyboard as the only keyboard besides the PS/2 entry.
class TBenchDevices : public IDeviceSource {
public:
    explicit TBenchDevices(std::shared_ptr<TKeyboardSimulator> simulator)
        : simulator_(std::move(simulator)) {}
    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        keyboard = std::make_shared<TTimedKeyboard>(simulator_, devices.NextID());
        return keyboard;
    }
    void FillDevices(TKeyboardDevices& devices) override {
        devices.Clear();
        devices.Add(CreatePS2Device(devices));
    }

    std::shared_ptr<TTimedKeyboard> keyboard;

private:
    std::shared_ptr<TKeyboardSimulator> simulator_;
};

// The manager with the simulated keyboard and the largest layout, not yet written.
struct TBenchRig {
    TBenchRig(bool verify, bool backup) {
        log.SetEnabled(false);
        settings.SetVerifyAfterWrite(verify);
        settings.SetBackupBeforeWrite(backup);
        // The keyboard's restart is its own time, not the program's: the switch waits are off.
        simulator->SetRestartMs(0);
        manager.LoadData();
        manager.KeyboardDriver().SetModeSwitchDelay(0);
        manager.SetBackupDir(dir.filePath(QStringLiteral("Backups")));
        manager.UpdateDevices();
        layout = manager.CreateLayout();
        layout->SetKeyboard(manager.Keyboards().ItemByID(LargestModel));
        FillLargestImage(*layout);
    }

    QTemporaryDir dir;
    TLogFile log{dir.filePath(QStringLiteral("Logs"))};
    TAppSettings settings{dir.filePath(QStringLiteral("tastix.ini")), log};
    std::shared_ptr<TKeyboardSimulator> simulator =
        std::make_shared<TKeyboardSimulator>(nullptr, LargeKeyboard());
    TProgress progress;
    std::shared_ptr<TBenchDevices> devices = std::make_shared<TBenchDevices>(simulator);
    TKeyboardManager manager{QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log, devices,
                             &progress};
    TKBLayout* layout = nullptr;

    // Writes the layout once untimed (so a backup has one to keep and a rewrite has the
    // previous version), then lets the keyboard answer after LatencyMs; returns the image size.
    qsizetype WriteFirstAndSetLatency() {
        manager.WriteLayout(*layout);
        // Timed sleeps without slack, so that a quiet machine answers in 1 ms, not up to 1.05.
        prctl(PR_SET_TIMERSLACK, 1UL);
        simulator->SetLatencyMs(LatencyMs);
        return manager.GetBinFormat(layout->ProgramVersion()).SaveToText(*layout).size();
    }
};

int Blocks(qsizetype bytes, int size) {
    return static_cast<int>((bytes + size - 1) / size);
}

// A mode switch is a query, a command and the query that sees the new mode; staying costs the
// query alone. The first page goes out twice (blank first, its content last); a keyboard
// that holds the image already, as the backup's read shows, gets no page at all.
int FewestWrite(qsizetype image, bool held) {
    const int programInfo = 1 + 1;
    const int toLoader = 3;
    const int loaderInfo = 1 + 1;
    const int pages = held ? 0 : 2 * (Blocks(image, 256) + 1);
    const int toProgram = 3;
    return programInfo + toLoader + loaderInfo + pages + toProgram;
}

int FewestRead(qsizetype image) {
    const int stayInProgram = 1;
    const int updateLayout = (1 + 1) + (3 + 1);
    const int hasLayout = 1;
    const int lengthWords = 2;
    const int toProgram = 3;
    return stayInProgram + updateLayout + hasLayout + lengthWords + Blocks(image, 128) + toProgram;
}

void BM_WriteAndReadLargestLayout(benchmark::State& state) {
    const bool verify = state.range(0) != 0;
    const bool backup = state.range(1) != 0;

    TBenchRig rig(verify, backup);
    TKeyboardManager& manager = rig.manager;
    TKBLayout& layout = *rig.layout;
    const std::shared_ptr<TKeyboardSimulator>& simulator = rig.simulator;
    const std::shared_ptr<TBenchDevices>& devices = rig.devices;
    const qsizetype image = rig.WriteFirstAndSetLatency();

    int exchanges = 0;
    double seconds = 0;
    const std::clock_t cpuStart = std::clock();
    devices->keyboard->answering = {};
    for (auto _ : state) {
        const int before = simulator->RequestCount();
        const auto start = std::chrono::steady_clock::now();
        manager.WriteLayout(layout);
        TKBLayout* read = manager.CreateLayout();
        manager.ReadLayout(*read);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        exchanges += simulator->RequestCount() - before;
        seconds += elapsed.count();
        delete read;
    }

    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double perRun = double(exchanges) / double(state.iterations());
    // With both on, the keyboard holds what is written again: no page goes out, none is read
    // back.
    const bool held = verify && backup;
    const int fewest = FewestWrite(image, held) + FewestRead(image);
    const int verifyExchanges = verify && !held ? Blocks(image, 128) : 0;
    // The first block, the length word, the rest of the image.
    const int backupExchanges = backup ? 1 + Blocks(image, 128) : 0;
    // Against 1 ms an exchange, and against the time the keyboard really took to answer.
    const double ratio = seconds * 1000.0 / (double(exchanges) * LatencyMs);
    const double programRatio = seconds / devices->keyboard->answering.count();
    state.counters["image_bytes"] = double(image);
    state.counters["exchanges"] = perRun;
    state.counters["fewest"] = fewest;
    state.counters["verify_exchanges"] = verifyExchanges;
    state.counters["backup_exchanges"] = backupExchanges;
    state.counters["ratio_to_1ms"] = ratio;
    state.counters["ratio_to_answers"] = programRatio;
    state.counters["answer_ms"] = devices->keyboard->answering.count() * 1000.0 / double(exchanges);
    // The program's own work: what it adds to each 1 ms on a machine with a core to spare.
    state.counters["cpu_ms_per_exchange"] = cpuSeconds * 1000.0 / double(exchanges);
    if (perRun != fewest + verifyExchanges + backupExchanges)
        state.SkipWithError("more exchanges than the protocol needs");
    else if (ratio > Bound)
        state.counters["over_bound"] = 1; // a busy machine: compare ratio_to_answers
}
BENCHMARK(BM_WriteAndReadLargestLayout)
    ->ArgNames({"verify", "backup"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the write took before it spared the pages the keyboard holds: the device information
// in the current mode, the switch to the loader, the program's and the loader's information
// (two restarts), the backup (first block, two length words, the image), every page with
// the first one twice, the read-back of the whole image and the switch back.
int WholeWriteBefore(qsizetype image) {
    return 1 + 3 + 8 + (1 + 2 + Blocks(image, 128)) + 2 * (Blocks(image, 256) + 1) +
           Blocks(image, 128) + 3;
}

// Writing the largest layout over the previous version of it, with backup and read-back on:
// "key" changes one key's repeat flag (its record's page and the checksum's page differ),
// "whole" makes the first key's codes one key shorter, which moves every record after it.
// Alternates between the two versions, so every write has the same work.
void BM_RewriteLargestLayout(benchmark::State& state) {
    const bool oneKey = state.range(0) != 0;

    TBenchRig rig(true, true);
    TKeyboardManager& manager = rig.manager;
    TKBLayout& layout = *rig.layout;
    const std::shared_ptr<TKeyboardSimulator>& simulator = rig.simulator;
    TKey& key = *layout.Layers()->Items(oneKey ? 2 : 0)->Keys()->Items(oneKey ? 64 : 0);
    const auto edit = [&](bool second) {
        if (oneKey)
            key.SetRepeatKey(second);
        else
            key.PressCodes()->TypeText(second ? QStringLiteral("ABCDEFGHI")
                                              : QStringLiteral("ABCDEFGHIJ"));
    };
    const qsizetype image = rig.WriteFirstAndSetLatency();

    int exchanges = 0;
    double seconds = 0;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        edit(second);
        const int before = simulator->RequestCount();
        const auto start = std::chrono::steady_clock::now();
        manager.WriteLayout(layout);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        exchanges += simulator->RequestCount() - before;
        seconds += elapsed.count();
    }
    const double perRun = double(exchanges) / double(state.iterations());
    state.counters["image_bytes"] = double(image);
    state.counters["exchanges"] = perRun;
    state.counters["exchanges_before"] = WholeWriteBefore(image);
    state.counters["ratio_to_before"] = perRun / WholeWriteBefore(image);
    state.counters["ms_per_exchange"] = seconds * 1000.0 / double(exchanges);
}
BENCHMARK(BM_RewriteLargestLayout)
    ->ArgNames({"key"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
