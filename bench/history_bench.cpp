// The undo history's memory: 100 steps of the largest layout (128 keys on four layers, every
// key a 40-code macro with a melody and a 4 KB picture of its own), measured as the heap
// bytes the kept states hold, against the bound of 50 MB. Argument 0: each step changes one
// key's caption; 1: each step rewrites every caption (a "Replace all" of the whole layout).
// The time per iteration is that of taking 100 snapshots.
#include "SnapshotHistory.h"
#include "model/Keyboards.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int Steps = 100;

// Heap bytes in use, large blocks (mapped on their own) included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
constexpr double Bound = 50.0 * 1024 * 1024;

void BM_HistoryMemory(benchmark::State& state) {
    QTemporaryDir dir;
    TLogFile log(dir.filePath(QStringLiteral("Logs")));
    TAppSettings settings(dir.filePath(QStringLiteral("tastix.ini")), log);
    TKeyboardManager manager(QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log);
    manager.LoadData();
    TKBLayout& layout = *manager.CreateLayout();
    layout.SetKeyboard(manager.Keyboards().ItemByID(LargestModelID));
    FillLargestWithOwnPictures(layout);
    const auto change = state.range(0) ? RewriteEveryCaption : RewriteOneCaption;
    size_t heap = 0;
    qint64 counted = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        const std::vector<TLayoutSnapshot> states = History(manager, layout, Steps, change);
        heap = HeapInUse() - before;
        counted = Footprint(states);
    }
    state.counters["layout_bytes"] = double(manager.LayoutToText(layout).size());
    state.counters["heap_bytes"] = double(heap);
    state.counters["counted_bytes"] = double(counted);
    state.counters["ratio_to_50MB"] = double(heap) / Bound;
    state.counters["full_copies_ratio"] =
        double(heap) / double((Steps + 1) * manager.LayoutToText(layout).size());
}
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
