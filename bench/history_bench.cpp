// The undo history of the largest layout (128 keys on four layers, every key a 40-code macro
// with a melody and a 4 KB picture of its own).
//
// BM_HistoryMemory: the heap bytes the kept states of 100 steps hold, the first state (a copy
// of the whole layout) apart from what the steps add. Argument 0: each step changes one key's
// caption, against the bound of 10 MB; 1: each step rewrites every caption (a "Replace all"
// of the whole layout), against 50 MB.
//
// BM_OneKeyStep: the processor time of what a one-key step costs the history: the state taken
// after the change and compared with the one before, and undo giving the layout that state
// back; against the bound of 2 ms, and against writing the layout's XML text once.
#include "CpuClock.h"
#include "StateHistory.h"
#include "manager/KeyboardManager.h"
#include "model/Keyboards.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int Steps = 100;
constexpr double MB = 1024.0 * 1024.0;

// Heap bytes in use, large blocks (mapped on their own) included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class TLargestLayout {
public:
    TLargestLayout()
        : log_(dir_.filePath(QStringLiteral("Logs"))),
          settings_(dir_.filePath(QStringLiteral("tastix.ini")), log_),
          manager_(QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings_, log_) {
        manager_.LoadData();
        layout_ = manager_.CreateLayout();
        layout_->SetKeyboard(manager_.Keyboards().ItemByID(LargestModelID));
        FillLargestWithOwnPictures(*layout_);
    }
    TKeyboardManager& Manager() { return manager_; }
    TKBLayout& Layout() { return *layout_; }

private:
    QTemporaryDir dir_;
    TLogFile log_;
    TAppSettings settings_;
    TKeyboardManager manager_;
    TKBLayout* layout_ = nullptr;
};

void BM_HistoryMemory(benchmark::State& state) {
    TLargestLayout largest;
    TKBLayout& layout = largest.Layout();
    const auto change = state.range(0) ? RewriteEveryCaption : RewriteOneCaption;
    const double bound = (state.range(0) ? 50 : 10) * MB;
    size_t first = 0;
    size_t heap = 0;
    qint64 counted = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        {
            const std::vector<TLayoutState> base = History(layout, 0, change);
            first = HeapInUse() - before;
        }
        const std::vector<TLayoutState> states = History(layout, Steps, change);
        heap = HeapInUse() - before;
        counted = Footprint(states);
    }
    state.counters["first_state_MB"] = double(first) / MB;
    state.counters["steps_MB"] = double(heap - first) / MB;
    state.counters["heap_MB"] = double(heap) / MB;
    state.counters["counted_MB"] = double(counted) / MB;
    state.counters["ratio_to_bound"] = double(heap) / bound;
}
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OneKeyStep(benchmark::State& state) {
    TLargestLayout largest;
    TKBLayout& layout = largest.Layout();
    TLayoutState current = TLayoutState::Take(layout);
    int step = 0;
    double takeMs = 0;
    double undoMs = 0;
    for (auto _ : state) {
        RewriteOneCaption(layout, ++step);
        double start = ThreadCpuMs();
        TLayoutState after = TLayoutState::Take(layout, &current);
        benchmark::DoNotOptimize(after.SameContent(current));
        takeMs += ThreadCpuMs() - start;
        start = ThreadCpuMs();
        current.Restore(layout, false);
        undoMs += ThreadCpuMs() - start;
        after.Restore(layout, false);
        current = std::move(after);
    }
    const double textStart = ThreadCpuMs();
    benchmark::DoNotOptimize(largest.Manager().LayoutToText(layout));
    const double textMs = ThreadCpuMs() - textStart;
    const double steps = double(state.iterations());
    state.counters["take_ms"] = takeMs / steps;
    state.counters["undo_ms"] = undoMs / steps;
    state.counters["ratio_to_2ms"] = std::max(takeMs, undoMs) / steps / 2.0;
    state.counters["ratio_to_xml_text"] = takeMs / steps / textMs;
}
BENCHMARK(BM_OneKeyStep)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
