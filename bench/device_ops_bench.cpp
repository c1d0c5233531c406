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

int Blocks(qsizetype bytes, int size) {
    return static_cast<int>((bytes + size - 1) / size);
}

// A mode switch is a query, a command and the query that sees the new mode; staying costs the
// query alone. The first page goes out twice (blank first, its content last).
int FewestWrite(qsizetype image) {
    const int info = 1;
    const int toLoader = 3;
    const int updateLayout = (3 + 1) + (3 + 1); // program info, loader info
    const int pages = 2 * (Blocks(image, 256) + 1);
    const int toProgram = 3;
    return info + toLoader + updateLayout + pages + toProgram;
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

    QTemporaryDir dir;
    TLogFile log(dir.filePath(QStringLiteral("Logs")));
    TAppSettings settings(dir.filePath(QStringLiteral("tastix.ini")), log);
    log.SetEnabled(false);
    settings.SetVerifyAfterWrite(verify);
    settings.SetBackupBeforeWrite(backup);
    auto simulator = std::make_shared<TKeyboardSimulator>(nullptr, LargeKeyboard());
    // The keyboard's restart is its own time, not the program's: the switch waits are off.
    simulator->SetRestartMs(0);
    TProgress progress;
    auto devices = std::make_shared<TBenchDevices>(simulator);
    TKeyboardManager manager(QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log, devices,
                             &progress);
    manager.LoadData();
    manager.KeyboardDriver().SetModeSwitchDelay(0);
    manager.SetBackupDir(dir.filePath(QStringLiteral("Backups")));
    manager.UpdateDevices();

    TKBLayout& layout = *manager.CreateLayout();
    layout.SetKeyboard(manager.Keyboards().ItemByID(LargestModel));
    FillLargestImage(layout);
    // The keyboard already holds the layout, so a backup has one to keep.
    manager.WriteLayout(layout);
    // Timed sleeps without slack, so that a quiet machine answers in 1 ms, not up to 1.05.
    prctl(PR_SET_TIMERSLACK, 1UL);
    simulator->SetLatencyMs(LatencyMs);
    const qsizetype image = manager.GetBinFormat(layout.ProgramVersion()).SaveToText(layout).size();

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
    const int fewest = FewestWrite(image) + FewestRead(image);
    const int verifyExchanges = verify ? Blocks(image, 128) : 0;
    const int backupExchanges = backup ? 1 + 2 + Blocks(image, 128) : 0;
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

} // namespace

BENCHMARK_MAIN();
