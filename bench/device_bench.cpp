// Frame codec speed and whole-memory transfers through the in-process simulated keyboard.
// The transfer benchmarks report the frames sent per sweep next to the fewest the frame
// format allows for the same bytes.
#include "device/KeyboardDriver.h"
#include "device/KeyboardFrame.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/LogFile.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int MemorySize = 65536;
// An answer's LEN byte counts command and error bytes as well.
constexpr int MaxReadPerFrame = TKeyboardFrame::MaxPayload - 2;
// A request carries command byte and address besides the data.
constexpr int MaxWritePerFrame = TKeyboardFrame::MaxPayload - 3;

int FramesFor(int bytes, int perFrame) {
    return (bytes + perFrame - 1) / perFrame;
}

QByteArray Answer(const QByteArray& data) {
    QByteArray body;
    body.append(char(data.size() + 2));
    body.append('\x9D');
    body.append('\0');
    body.append(data);
    return char(TKeyboardFrame::STX) + body + char(TKeyboardFrame::Crc(body));
}

void BM_FrameEncode(benchmark::State& state) {
    const QByteArray payload = QByteArray("\x9C\x00\x01", 3) + QByteArray(128, '\x5A');
    for (auto _ : state)
        benchmark::DoNotOptimize(TKeyboardFrame::Encode(payload));
    state.SetBytesProcessed(state.iterations() * payload.size());
}
BENCHMARK(BM_FrameEncode);

void BM_FrameDecode(benchmark::State& state) {
    const QByteArray frame = Answer(QByteArray(128, '\x5A'));
    for (auto _ : state)
        benchmark::DoNotOptimize(TKeyboardFrame::Decode(frame));
    state.SetBytesProcessed(state.iterations() * 128);
}
BENCHMARK(BM_FrameDecode);

// A keyboard with a full 64 KiB layout memory, already in its loader.
class TSweep {
public:
    TSweep() {
        // A reported size of 0 stands for the whole address space.
        TSimState simState = TSimState::Default();
        simState.ProgramInfo.MemSize = simState.LoaderInfo.MemSize = 0;
        simState.LayoutMemory = QByteArray(MemorySize, '\0');
        simState.ProgramMemory = QByteArray(MemorySize, '\x4C');
        simulator =
            std::make_shared<TKeyboardSimulator>(std::make_shared<TManualSimClock>(), simState);
        // The mode switch is not what is measured.
        simulator->SetRestartMs(0);
        driver.SetLog(&log);
        driver.SetModeSwitchDelay(0);
        driver.SetDevice(std::make_shared<TSimKeyboard>(simulator));
        driver.SetMode(amLoader, dmData);
    }

    TLogFile log{QDir::tempPath()};
    std::shared_ptr<TKeyboardSimulator> simulator;
    TKeyboardDriver driver;
};

void ReportFrames(benchmark::State& state, int frames, int fewest) {
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["fewest"] = fewest;
    state.SetBytesProcessed(state.iterations() * MemorySize);
}

void BM_ReadMemorySweep(benchmark::State& state) {
    TSweep sweep;
    const int block = sweep.driver.GetBlockSize();
    const int before = sweep.simulator->RequestCount();
    for (auto _ : state)
        for (int address = 0; address < MemorySize; address += block)
            benchmark::DoNotOptimize(
                sweep.driver.ReadMemory(static_cast<uint16_t>(address), block));
    ReportFrames(state, sweep.simulator->RequestCount() - before,
                 FramesFor(MemorySize, MaxReadPerFrame));
}
BENCHMARK(BM_ReadMemorySweep)->Unit(benchmark::kMillisecond);

void BM_WritePageSweep(benchmark::State& state) {
    TSweep sweep;
    const int pageSize = sweep.driver.GetPageSize();
    const QByteArray page(pageSize, '\x5A');
    const int before = sweep.simulator->RequestCount();
    for (auto _ : state)
        for (int address = 0; address < MemorySize; address += pageSize)
            sweep.driver.WritePage(static_cast<uint16_t>(address), page);
    ReportFrames(state, sweep.simulator->RequestCount() - before,
                 FramesFor(MemorySize, MaxWritePerFrame));
}
BENCHMARK(BM_WritePageSweep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
