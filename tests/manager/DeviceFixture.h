#pragma once

#include "ManagerFixture.h"
#include "QtPrinters.h"
#include "device/DeviceError.h"
#include "device/KeyboardDriver.h"
#include "manager/DeviceSource.h"
#include "manager/Progress.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimFrame.h"
#include "sim/SimKeyboard.h"

#include <functional>

// The driver's waits move the simulator's clock: no test waits for real time.
class TSharedSimClock : public IDeviceClock {
public:
    explicit TSharedSimClock(std::shared_ptr<ISimClock> clock) : clock_(std::move(clock)) {}
    int64_t NowMs() const override { return clock_->NowMs(); }
    void SleepMs(int ms) override { clock_->SleepMs(ms); }

private:
    std::shared_ptr<ISimClock> clock_;
};

// The PS/2 entry of a computer without the filter driver.
class TAbsentPS2Device : public IKeyboardDevice {
public:
    explicit TAbsentPS2Device(int id) : id_(id) {}
    void Open() override {
        throw EKeyboardException(QStringLiteral("Keyboard driver is not installed."));
    }
    void Close() override {}
    int GetID() const override { return id_; }
    QString GetDisplayName() const override { return QStringLiteral("PS/2 keyboard by Morvena"); }
    uint8_t GetIndicators() const override { return 0; }
    QString GetName() const override { return GetDisplayName(); }
    QString GetPath() const override { return {}; }
    void SetIndicators(uint8_t) override {}
    void SetPath(const QString&) override {}
    QByteArray SendFrame(const QByteArray&, int) override {
        Open();
        return {};
    }

private:
    int id_;
};

// The simulated keyboard behind a transport that lets a test act on every exchange: inject a
// fault at a given moment, or swallow a memory write while answering that it was done.
class TTappedDevice : public IKeyboardDevice {
public:
    using TTap = std::function<void(int exchange, const QByteArray& payload)>;

    TTappedDevice(std::shared_ptr<TKeyboardSimulator> simulator, int id)
        : sim_(std::make_shared<TSimKeyboard>(std::move(simulator), id)) {}

    void Open() override { sim_->Open(); }
    void Close() override { sim_->Close(); }
    int GetID() const override { return sim_->GetID(); }
    QString GetDisplayName() const override { return sim_->GetDisplayName(); }
    uint8_t GetIndicators() const override { return sim_->GetIndicators(); }
    QString GetName() const override { return sim_->GetName(); }
    QString GetPath() const override { return sim_->GetPath(); }
    void SetIndicators(uint8_t flags) override { sim_->SetIndicators(flags); }
    void SetPath(const QString& path) override { sim_->SetPath(path); }

    QByteArray SendFrame(const QByteArray& request, int attempts) override {
        const QByteArray payload = request.mid(2, static_cast<uint8_t>(request.at(1)));
        payloads.append(payload);
        if (tap)
            tap(exchanges, payload);
        ++exchanges;
        if (dropWriteAt >= 0 && IsWrite(payload) && WriteAddress(payload) == dropWriteAt) {
            dropWriteAt = -1;
            return TSimFrame::BuildAnswer(0x9C, seNone);
        }
        return sim_->SendFrame(request, attempts);
    }

    static bool IsWrite(const QByteArray& payload) {
        return static_cast<uint8_t>(payload.at(0)) == 0x9C;
    }
    static int WriteAddress(const QByteArray& payload) {
        return static_cast<uint8_t>(payload.at(1)) | static_cast<uint8_t>(payload.at(2)) << 8;
    }
    QList<int> WriteAddresses() const {
        QList<int> addresses;
        for (const QByteArray& payload : payloads)
            if (IsWrite(payload))
                addresses << WriteAddress(payload);
        return addresses;
    }
    int Count(uint8_t command) const {
        return static_cast<int>(
            std::count_if(payloads.begin(), payloads.end(), [command](const QByteArray& payload) {
                return static_cast<uint8_t>(payload.at(0)) == command;
            }));
    }

    TTap tap;
    int exchanges = 0;
    // The write request for this address is answered but never reaches the keyboard.
    int dropWriteAt = -1;
    QList<QByteArray> payloads;

private:
    std::shared_ptr<TSimKeyboard> sim_;
};

// The PS/2 entry and one simulated keyboard behind a tapped transport.
class TTestDeviceSource : public IDeviceSource {
public:
    explicit TTestDeviceSource(std::shared_ptr<TKeyboardSimulator> simulator)
        : simulator_(std::move(simulator)) {}

    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        return std::make_shared<TAbsentPS2Device>(devices.NextID());
    }
    void FillDevices(TKeyboardDevices& devices) override {
        devices.Clear();
        devices.Add(CreatePS2Device(devices));
        if (!plugged)
            return;
        device = std::make_shared<TTappedDevice>(simulator_, devices.NextID());
        devices.Add(device);
    }

    bool plugged = true;
    std::shared_ptr<TTappedDevice> device;

private:
    std::shared_ptr<TKeyboardSimulator> simulator_;
};

// A keyboard matching the shipped model with ID 1 (KB-64: 64 keys, four layers, six key lock
// positions, three tracks): program 3.0, loader 1.2, an empty layout memory. A size of 0 is
// the whole 64 KiB.
inline TSimState Kb64State(uint16_t memSize = 16384) {
    TSimState state = TSimState::Default();
    state.ProgramInfo = {.MajorVersion = 3,
                         .MinorVersion = 0,
                         .MemSize = memSize,
                         .Model = 1,
                         .LayerCount = 4,
                         .Track1 = true,
                         .Track2 = true,
                         .Track3 = true,
                         .PosCount = 6,
                         .KeyCount = 64};
    state.LoaderInfo = state.ProgramInfo;
    state.LoaderInfo.MajorVersion = 1;
    state.LoaderInfo.MinorVersion = 2;
    const qsizetype bytes = TSimState::MemoryBytes(memSize);
    state.LayoutMemory = QByteArray(bytes, '\0');
    state.ProgramMemory.resize(bytes, '\0');
    return state;
}

// A manager on the shipped data whose current device is a simulated KB-64 on a manual
// clock; backups go to a folder of the test's own.
class DeviceManagerTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartDevices(Kb64State());
    }

    void StartDevices(const TSimState& state) {
        simulator = std::make_shared<TKeyboardSimulator>(clock, state);
        source = std::make_shared<TTestDeviceSource>(simulator);
        manager =
            std::make_unique<TKeyboardManager>(ShippedDataDir(), settings, log, source, &progress);
        manager->LoadData();
        manager->KeyboardDriver().SetClock(std::make_shared<TSharedSimClock>(clock));
        manager->SetBackupDir(BackupDir());
        manager->UpdateDevices();
        manager->SelectDevice(2);
    }

    QString BackupDir() const { return dir.filePath(QStringLiteral("Backups")); }
    TTappedDevice& Device() const { return *source->device; }
    QByteArray LayoutMemory() const { return simulator->State().LayoutMemory; }
    QByteArray ProgramMemory() const { return simulator->State().ProgramMemory; }

    void SetLayoutMemory(const QByteArray& bytes) {
        TSimState state = simulator->State();
        state.LayoutMemory.replace(0, bytes.size(), bytes);
        simulator->SetState(state);
    }

    // A KB-64 layout whose every key types its number.
    TKBLayout& TestLayout() {
        TKBLayout& layout = *manager->CreateLayout();
        layout.SetKeyboard(manager->Keyboards().ItemByID(1));
        manager->FillTestLayout(layout);
        return layout;
    }

    // The image the keyboard gets for the layout (program 3.0, 64 key slots).
    QByteArray ImageOf(TKBLayout& layout) {
        layout.SetKeyCount(64);
        layout.SetProgramVersion(0x0300);
        return manager->GetBinFormat(0x0300).SaveToText(layout);
    }

    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> simulator;
    std::shared_ptr<TTestDeviceSource> source;
    TProgress progress;
};
