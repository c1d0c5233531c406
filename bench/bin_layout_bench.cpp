// Building and reading the binary image of the largest layout: the 128-key model with four
// layers, a reader with three tracks and eight key lock positions, every key a macro of 40
// codes with a melody.
#include "CpuClock.h"
#include "GridKeyboard.h"
#include "LargestImage.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Cols = 16;
constexpr int Rows = 8;
constexpr int LayerCount = 4;
constexpr int ModelId = 1;

// Members initialise in declaration order, which matters here: the registry takes the address of
// keyboards, and both formats take the address of the registry, so those must stay above them.
struct TLargest {
    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TBinLayout30* bin30 = new TBinLayout30(&registry);
    TBinLayout28* bin28 = new TBinLayout28(&registry);
    TKBLayout layout;

    TLargest() {
        TKeyboard* keyboard = keyboards.Add();
        FillKeyboard(*keyboard, Cols, Rows, LayerCount, 8);
        keyboard->SetID(ModelId);
        keyboard->SetHasReader(true);
        keyboard->SetTrack1(true);
        keyboard->SetTrack2(true);
        keyboard->SetTrack3(true);
        layout.SetKeyboard(keyboard);
        // The fill walks the layout's own counts of layers, keys, tracks and lock positions, so
        // the keyboard has to be complete and attached before this call.
        FillLargestImage(layout);
    }
};

// Built on the first call and then shared by all the benchmarks here. Each of them makes its first
// call ahead of its timed loop, so the construction is not measured.
TLargest& Largest() {
    static TLargest largest;
    return largest;
}

void SaveImage(benchmark::State& state, TBinLayoutFormat& format) {
    TKBLayout& layout = Largest().layout;
    qint64 size = 0;
    // Each pass overwrites size rather than adding to it; the byte total comes from multiplying by
    // the iterations afterwards.
    for (auto _ : state)
        size = format.SaveToText(layout).size();
    state.counters["image_bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

void LoadImage(benchmark::State& state, TBinLayoutFormat& format) {
    const QByteArray image = format.SaveToText(Largest().layout);
    for (auto _ : state) {
        // A fresh layout each pass, so no read lands on the result of the one before. Creating it,
        // attaching the keyboard and destroying it all count in the time.
        TKBLayout layout;
        layout.SetKeyboard(Largest().keyboards.Items(0));
        format.LoadFromText(layout, image);
        benchmark::DoNotOptimize(layout.Layers());
    }
    state.counters["image_bytes"] = double(image.size());
    state.SetBytesProcessed(state.iterations() * image.size());
}

void BM_Save30(benchmark::State& state) {
    SaveImage(state, *Largest().bin30);
}
void BM_Load30(benchmark::State& state) {
    LoadImage(state, *Largest().bin30);
}
void BM_Save28(benchmark::State& state) {
    SaveImage(state, *Largest().bin28);
}
void BM_Load28(benchmark::State& state) {
    LoadImage(state, *Largest().bin28);
}

// Building and then reading the image, against the limit of 5 ms for both, in one run.
void BM_SaveLoad30(benchmark::State& state) {
    constexpr double LimitMs = 5;
    TBinLayoutFormat& format = *Largest().bin30;
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        const QByteArray image = format.SaveToText(Largest().layout);
        TKBLayout layout;
        layout.SetKeyboard(Largest().keyboards.Items(0));
        format.LoadFromText(layout, image);
        // Taken while image and layout are still alive, so freeing them is left out of this
        // figure, unlike in LoadImage.
        const double end = ThreadCpuMs();
        cpu += end - start;
        // Manual times are in seconds, so 4 ms is passed as 0.004.
        state.SetIterationTime((end - start) / 1e3);
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    // Mean over the limit: 4 ms gives 0.8, and a value above 1 is over. It is only reported and
    // does not fail the run.
    state.counters["limit_ratio"] = cpu / double(state.iterations()) / LimitMs;
}

BENCHMARK(BM_Save30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save28)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load28)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLoad30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
