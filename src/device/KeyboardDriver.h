#pragma once

#include "device/DeviceClock.h"
#include "device/KeyboardTypes.h"

#include <atomic>
#include <functional>

class TLogFile;

// The keyboard's command protocol: frames each command, retries damaged answers and device
// errors, switches modes and moves memory. Not safe for two threads at once; the manager's
// busy mark keeps callers apart.
class TKeyboardDriver : public IKeyboardDriver {
public:
    static constexpr int DefaultModeSwitchDelay = 500;
    static constexpr int DefaultMaxFrameErrors = 3;
    static constexpr int DefaultMaxDeviceErrors = 3;
    static constexpr int DefaultModeAttempts = 3;
    static constexpr int DefaultModeTimeout = 3000;
    // Pause between mode reads while waiting for a mode to take effect.
    static constexpr int ModePollInterval = 100;
    // Pause between mode reads while waiting for a keyboard to answer at all.
    static constexpr int WaitPollInterval = 500;
    static constexpr int PageSize = 256;
    static constexpr int BlockSize = 128;
    // Payload of the longest request minus command byte and address.
    static constexpr int MaxWriteSize = 252;
    static constexpr int MaxNotesSize = 254;

    // Receives the status text of every command as it is sent; the manager points it at the
    // progress tracker.
    using TStatusEvent = std::function<void(const QString& text)>;
    // Called before every frame goes out; raising there stops the job before that exchange,
    // so a job told to stop never waits out a long step first. The manager points it at the
    // progress tracker's abort.
    using TExchangeEvent = std::function<void()>;

    TKeyboardDriver();

    void SetOnStatus(TStatusEvent handler) { onStatus_ = std::move(handler); }
    void SetOnExchange(TExchangeEvent handler) { onExchange_ = std::move(handler); }
    // The process-wide log unless set; the log must outlive the driver.
    void SetLog(TLogFile* log) { log_ = log; }
    void SetClock(std::shared_ptr<IDeviceClock> clock) { clock_ = std::move(clock); }

    uint8_t GetIndicators() override;
    int GetPageSize() const override { return PageSize; }
    int GetBlockSize() const override { return BlockSize; }
    int GetProgramVersion() override;
    bool HasShortings() override;
    int ModeSwitchDelay() const override { return modeSwitchDelay_; }
    IKeyboardDevicePtr GetDevice() const override;
    int ModeAttempts() const override { return modeAttempts_; }
    int MaxFrameErrors() const override { return maxFrameErrors_; }
    int MaxDeviceErrors() const override { return maxDeviceErrors_; }
    int ModeTimeout() const override { return modeTimeout_; }
    TKeyboardMode ReadMode() override;
    bool TrySetProgramMode(TKeyboardMode& mode) override;
    int GetModel() override;
    TShortings CheckShortings() override;
    TDeviceInfo GetDeviceInfo() override;
    TDeviceInfo GetLoaderInfo() override;
    TDeviceInfo GetProgramInfo() override;
    uint16_t ReadWord(uint16_t address) override;
    bool IsShorted(const TShortings& shortings) const override;
    QByteArray ReadMemory(uint16_t address, uint16_t size) override;
    bool CanCheckShortings(const TDeviceInfo& info) const override;
    void SetDefaults() override;
    void SetIndicators(uint8_t flags) override;
    void PlayNotes(const QByteArray& notes) override;
    void WaitForKeyboard(int timeoutMs) override;
    void SetDataMode(TDataMode dataMode) override;
    void SetModeSwitchDelay(int ms) override { modeSwitchDelay_ = ms; }
    void SetDevice(IKeyboardDevicePtr device) override {
        device_ = std::move(device);
        memorySize_ = 0;
    }
    void SetModeAttempts(int attempts) override { modeAttempts_ = attempts; }
    void SetMaxFrameErrors(int count) override { maxFrameErrors_ = count; }
    void SetMaxDeviceErrors(int count) override { maxDeviceErrors_ = count; }
    void SetModeTimeout(int ms) override { modeTimeout_ = ms; }
    void WritePage(uint16_t address, const QByteArray& data) override;
    void SetMode(TAppMode appMode, TDataMode dataMode) override;
    void WriteMemory(uint16_t address, const QByteArray& data) override;

    static QString AppModeText(int mode);
    static QString DataModeText(int mode);
    static TKeyboardMode ModeFromByte(uint8_t value);
    // The memory size in bytes the device's last information report gave; 0 before the first.
    // Safe to read from any thread.
    int LastMemorySize() const { return memorySize_.load(std::memory_order_relaxed); }
    static TDeviceInfo DeviceInfoFromAnswer(const QByteArray& answer);
    static TShortings ShortingsFromAnswer(const QByteArray& answer);

private:
    TLogFile& Log() const;
    void Status(const QString& text);
    // One command with the retry policy; payload is the command byte and its parameters.
    QByteArray SendCommand(const QByteArray& payload);
    // SendCommand, then "Invalid frame length" when fewer than minSize bytes came back.
    QByteArray SendCommand(const QByteArray& payload, int minSize);
    void WriteMode(TAppMode appMode, TDataMode dataMode);
    // The mode switch of SetMode and TrySetProgramMode; returns whether the keyboard was in the
    // mode before any mode command. When `observed` is given the switch is only tried: every
    // read is copied there and an invalid program gives false instead of an error.
    bool SwitchMode(TAppMode appMode, TDataMode dataMode, TKeyboardMode* observed);
    void LogDeviceInfo(const TDeviceInfo& info);

    IKeyboardDevicePtr device_;
    int modeSwitchDelay_ = DefaultModeSwitchDelay;
    int maxFrameErrors_ = DefaultMaxFrameErrors;
    int maxDeviceErrors_ = DefaultMaxDeviceErrors;
    int modeAttempts_ = DefaultModeAttempts;
    int modeTimeout_ = DefaultModeTimeout;
    TStatusEvent onStatus_;
    TExchangeEvent onExchange_;
    TLogFile* log_ = nullptr;
    std::shared_ptr<IDeviceClock> clock_;
    std::atomic<int> memorySize_ = 0;
};
