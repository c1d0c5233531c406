// A whole 64 KiB layout memory written and read back through THidKeyboard over tastix-sim's
// FUSE hidraw0 (real hidapi, real kernel ioctls), feature reports of 64 bytes, no latency.
// Reports the frames and feature reports per sweep next to the fewest the frame format and
// the report size allow.
#include "SimNodeServer.h"
#include "device/HidKeyboard.h"
#include "device/HidReports.h"
#include "device/KeyboardDriver.h"
#include "device/KeyboardFrame.h"
#include "sim/SimState.h"
#include "support/LogFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int MemorySize = 65536;
constexpr int ReportLength = 64;
// Frame bytes a report carries behind its report ID.
constexpr int ReportData = ReportLength - 1;
// An answer's LEN byte counts command and error bytes as well; a request carries command
// byte and address besides the data.
constexpr int MaxReadPerFrame = TKeyboardFrame::MaxPayload - 2;
constexpr int MaxWritePerFrame = TKeyboardFrame::MaxPayload - 3;
// Frame bytes besides the data: STX, LEN and CRC, then command byte and address (and the
// size of a read) in a request, command and error byte in an answer.
constexpr int WriteRequestExtra = 3 + 3;
constexpr int WriteAnswerExtra = 3 + 2;
constexpr int ReadRequestExtra = 3 + 4;
constexpr int ReadAnswerExtra = 3 + 2;

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Reports for moving the whole memory one way in frames of up to `perFrame` data bytes:
// written data travels in the requests, read data in the answers.
int FewestReports(int perFrame, bool write) {
    int reports = 0;
    for (int done = 0; done < MemorySize; done += perFrame) {
        const int data = std::min(perFrame, MemorySize - done);
        if (write)
            reports += CeilDiv(WriteRequestExtra + data, ReportData) +
                       CeilDiv(WriteAnswerExtra, ReportData);
        else
            reports +=
                CeilDiv(ReadRequestExtra, ReportData) + CeilDiv(ReadAnswerExtra + data, ReportData);
    }
    return reports;
}

// The HID transport with a tally of what went over the node.
class TCountingDevice : public IKeyboardDevice {
public:
    explicit TCountingDevice(std::shared_ptr<THidKeyboard> keyboard)
        : keyboard_(std::move(keyboard)) {}

    void Open() override { keyboard_->Open(); }
    void Close() override { keyboard_->Close(); }
    int GetID() const override { return keyboard_->GetID(); }
    QString GetDisplayName() const override { return keyboard_->GetDisplayName(); }
    uint8_t GetIndicators() const override { return keyboard_->GetIndicators(); }
    QString GetName() const override { return keyboard_->GetName(); }
    QString GetPath() const override { return keyboard_->GetPath(); }
    void SetIndicators(uint8_t flags) override { keyboard_->SetIndicators(flags); }
    void SetPath(const QString& path) override { keyboard_->SetPath(path); }

    QByteArray SendFrame(const QByteArray& request, int attempts) override {
        const QByteArray answer = keyboard_->SendFrame(request, attempts);
        const int reportLength = keyboard_->FeatureReportLength();
        ++frames;
        reports += HidReports::CutFrame(request, reportLength).size();
        reports += HidReports::ReportsForAnswer(reportLength, static_cast<uint8_t>(answer[1]));
        fewestReports += CeilDiv(request.size(), ReportData) + CeilDiv(answer.size(), ReportData);
        return answer;
    }

    int64_t frames = 0;
    int64_t reports = 0;
    // For the same frames, reports that carry nothing but frame bytes and padding at the end.
    int64_t fewestReports = 0;

private:
    std::shared_ptr<THidKeyboard> keyboard_;
};

// A keyboard with a full 64 KiB layout memory served on a FUSE mount, already in its loader.
class THidSweep {
public:
    THidSweep() {
        TSimState state = TSimState::Default();
        state.ProgramInfo.MemSize = state.LoaderInfo.MemSize = 0; // 0 reports 64 KiB
        state.LayoutMemory = QByteArray(MemorySize, '\0');
        QByteArray program(MemorySize, '\0');
        program.replace(0, state.ProgramMemory.size(), state.ProgramMemory);
        state.ProgramMemory = program;
        TSimStateFile::Save(state, dir.filePath(QStringLiteral("state.json")));

        TSimNodeOptions options;
        options.FeatureSize = ReportLength;
        options.StateFile = dir.filePath(QStringLiteral("state.json"));
        server = std::make_unique<TSimNodeServer>(options);
        error = server->Start();
        if (!error.isEmpty())
            return;
        log.SetEnabled(false);
        auto keyboard = std::make_shared<THidKeyboard>(1, server->HidPath(), QString(),
                                                       dir.filePath(QStringLiteral("locks")));
        keyboard->SetLog(&log);
        device = std::make_shared<TCountingDevice>(keyboard);
        driver.SetLog(&log);
        driver.SetDevice(device);
        driver.SetMode(amLoader, dmData);
    }

    ~THidSweep() {
        if (device)
            device->Close();
        if (server)
            server->Stop();
    }

    QTemporaryDir dir;
    std::unique_ptr<TSimNodeServer> server;
    QString error;
    TLogFile log{QDir::tempPath()};
    std::shared_ptr<TCountingDevice> device;
    TKeyboardDriver driver;
};

void BM_HidWriteAndReadBack64K(benchmark::State& state) {
    THidSweep sweep;
    if (!sweep.error.isEmpty()) {
        state.SkipWithError(sweep.error.toStdString().c_str());
        return;
    }
    QByteArray image(MemorySize, '\0');
    for (int i = 0; i < MemorySize; ++i)
        image[i] = static_cast<char>(i * 7 + i / 256);
    const int pageSize = sweep.driver.GetPageSize();
    const int blockSize = sweep.driver.GetBlockSize();

    const int64_t framesBefore = sweep.device->frames;
    const int64_t reportsBefore = sweep.device->reports;
    const int64_t fewestBefore = sweep.device->fewestReports;
    for (auto _ : state) {
        for (int address = 0; address < MemorySize; address += pageSize)
            sweep.driver.WritePage(static_cast<uint16_t>(address), image.mid(address, pageSize));
        QByteArray readBack;
        for (int address = 0; address < MemorySize; address += blockSize)
            readBack += sweep.driver.ReadMemory(static_cast<uint16_t>(address), blockSize);
        if (readBack != image) {
            state.SkipWithError("the memory read back differs from what was written");
            return;
        }
    }

    const double sweeps = static_cast<double>(state.iterations());
    const int64_t frames = sweep.device->frames - framesBefore;
    const int64_t reports = sweep.device->reports - reportsBefore;
    state.counters["frames"] = static_cast<double>(frames) / sweeps;
    state.counters["reports"] = static_cast<double>(reports) / sweeps;
    // Both directions of one exchange: request reports plus answer reports.
    state.counters["reports_per_frame"] =
        static_cast<double>(reports) / static_cast<double>(frames);
    // The same frames in reports without a surplus read.
    state.counters["fewest_reports_same_frames"] =
        static_cast<double>(sweep.device->fewestReports - fewestBefore) / sweeps;
    // The fewest the protocol allows: the longest frames, each in as few reports as hold it.
    state.counters["fewest_frames"] = static_cast<double>(CeilDiv(MemorySize, MaxWritePerFrame) +
                                                          CeilDiv(MemorySize, MaxReadPerFrame));
    state.counters["fewest_reports"] = static_cast<double>(FewestReports(MaxWritePerFrame, true) +
                                                           FewestReports(MaxReadPerFrame, false));
    state.SetBytesProcessed(state.iterations() * 2 * MemorySize);
}
BENCHMARK(BM_HidWriteAndReadBack64K)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
