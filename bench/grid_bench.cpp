// Painting the largest layout in the key grid: the 128-key model with four layers, every key
// with a picture of its own (a 64 x 48 bitmap and a caption) on a coloured background, drawn
// into an image the size of its document window. The target is one frame in 16 ms; the
// "target_ratio" counter is the measured frame time over that target, "cpu_target_ratio" the
// same for the painting thread's processor time, which a busy machine does not inflate.
#include "GridFixture.h"
#include "ui/grid/KeyGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int Cols = 16;
constexpr int Rows = 8;
constexpr int LayerCount = 4;
constexpr double TargetFrameMs = 16.0;

struct TLargest {
    TGridLayout fixture{Cols, Rows, LayerCount};

    TLargest() {
        int n = 0;
        for (int layer = 0; layer < LayerCount; ++layer) {
            for (int row = 1; row <= Rows; ++row) {
                for (int col = 1; col <= Cols; ++col, ++n) {
                    TKey& key = fixture.Key(layer, col, row);
                    key.SetKeyType(ktMacros);
                    key.PressCodes()->TypeText(QStringLiteral("ABCDEFGHIJ"));
                    TKeyPicture& picture = *key.Picture();
                    QImage image(64, 48, QImage::Format_RGB32);
                    image.fill(QColor::fromHsv(n * 7 % 360, 160, 220));
                    QPainter painter(&image);
                    painter.fillRect(12, 10, 40, 28, QColor::fromHsv(n * 13 % 360, 255, 120));
                    painter.end();
                    picture.SetPicture(BitmapPicture(image));
                    picture.SetBackgroundColor(0x00C0FFFF);
                    picture.SetText(QStringLiteral("Key %1").arg(n));
                    picture.SetTextOrientation(n % 2);
                }
            }
        }
        fixture.Settings().SetViewMode(TKeyGrid::vmPicture);
        fixture.Layout().SetSelection({3, 2, 6, 4});
    }
};

TLargest& Largest() {
    static TLargest largest;
    return largest;
}

QSize DocumentGridSize() {
    const QSize outer = TKeyGridGeometry::DocumentSize(Cols + 1, Rows + 1, 1);
    return {outer.width() - 10, outer.height() - 30};
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall and processor time of the loop, per frame.
class TFrameClock {
public:
    TFrameClock() : cpuStart_(ThreadCpuMs()) { wall_.start(); }

    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        const double frameMs = static_cast<double>(wall_.nsecsElapsed()) / 1e6 / frames;
        const double cpuMs = (ThreadCpuMs() - cpuStart_) / frames;
        state.counters["frame_ms"] = frameMs;
        state.counters["target_ratio"] = frameMs / TargetFrameMs;
        state.counters["cpu_target_ratio"] = cpuMs / TargetFrameMs;
    }

private:
    QElapsedTimer wall_;
    double cpuStart_;
};

// Repaints of a grid that has drawn before, as while the user works.
void BM_PictureViewFrame(benchmark::State& state) {
    TKeyGrid grid(Largest().fixture.Layout(), Largest().fixture.Settings());
    grid.resize(DocumentGridSize());
    grid.Refresh();
    QImage frame(grid.size(), QImage::Format_RGB32);
    grid.render(&frame);
    const TFrameClock clock;
    for (auto _ : state) {
        grid.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    clock.Report(state);
}
BENCHMARK(BM_PictureViewFrame)->Unit(benchmark::kMillisecond);

// The first paint of a newly opened document, which decodes every picture.
void BM_PictureViewFirstFrame(benchmark::State& state) {
    QImage frame(DocumentGridSize(), QImage::Format_RGB32);
    const TFrameClock clock;
    for (auto _ : state) {
        TKeyGrid grid(Largest().fixture.Layout(), Largest().fixture.Settings());
        grid.resize(frame.size());
        grid.Refresh();
        grid.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    clock.Report(state);
}
BENCHMARK(BM_PictureViewFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
