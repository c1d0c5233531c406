#pragma once

#include "device/KeyboardDevice.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// The keyboard runs either its program (work mode) or its loader.
enum TAppMode { amProgram = 0, amLoader = 1 };

// The memory the memory commands address: layout data or program (firmware).
enum TDataMode { dmData = 0, dmProgram = 1 };

// What the program or the loader reports about itself; each answers with its own values.
struct TDeviceInfo {
    uint16_t Version = 0;
    QString VersionText;
    uint8_t MajorVersion = 0;
    uint8_t MinorVersion = 0;
    uint16_t MemSize = 0;
    uint8_t Model = 0;
    uint8_t LayerCount = 0;
    uint8_t PosCount = 0;
    // 0 when the answer does not carry it.
    int32_t KeyCount = 0;
    bool Track1 = false;
    bool Track2 = false;
    bool Track3 = false;

    // The memory in bytes: a 64 KiB keyboard reports 65535, the largest 16-bit value.
    int MemoryBytes() const { return MemSize == 0xFFFF ? 0x10000 : MemSize; }
};

// The mode byte of the keyboard and the flags taken from it.
struct TKeyboardMode {
    uint8_t Value = 0;
    bool ProgramValid = false;
    TAppMode AppMode = amProgram;
    TDataMode DataMode = dmData;
    // The layout is intact and fits the keyboard's program.
    bool LayoutValid = false;
};

// Result of the short-circuit check of the key matrix. Rows[0] is row 1.
struct TShortings {
    std::array<uint8_t, 3> Raw{};
    std::array<bool, 16> Rows{};
    std::array<bool, 8> Columns{};
    int32_t RowCount = 0;
    int32_t ColumnCount = 0;
    bool Shorted = false;
};

// The keyboard's command protocol on top of one transport.
class IKeyboardDriver {
public:
    virtual ~IKeyboardDriver() = default;

    virtual uint8_t GetIndicators() = 0;
    virtual int GetPageSize() const = 0;
    virtual int GetBlockSize() const = 0;
    virtual int GetProgramVersion() = 0;
    virtual bool HasShortings() = 0;
    virtual int ModeSwitchDelay() const = 0;
    // Raises "Device is not assigned." when no transport is set.
    virtual IKeyboardDevicePtr GetDevice() const = 0;
    virtual int ModeAttempts() const = 0;
    virtual int MaxFrameErrors() const = 0;
    virtual int MaxDeviceErrors() const = 0;
    virtual int ModeTimeout() const = 0;
    virtual TKeyboardMode ReadMode() = 0;
    // True only when the keyboard already ran its program with the data memory selected; mode
    // receives every mode read on the way, so a caller learns whether the program is valid.
    virtual bool TrySetProgramMode(TKeyboardMode& mode) = 0;
    virtual int GetModel() = 0;
    virtual TShortings CheckShortings() = 0;
    // In the keyboard's current application mode.
    virtual TDeviceInfo GetDeviceInfo() = 0;
    virtual TDeviceInfo GetLoaderInfo() = 0;
    virtual TDeviceInfo GetProgramInfo() = 0;
    virtual uint16_t ReadWord(uint16_t address) = 0;
    virtual bool IsShorted(const TShortings& shortings) const = 0;
    virtual QByteArray ReadMemory(uint16_t address, uint16_t size) = 0;
    virtual bool CanCheckShortings(const TDeviceInfo& info) const = 0;
    virtual void SetDefaults() = 0;
    virtual void SetIndicators(uint8_t flags) = 0;
    // notes: three bytes per note (note, interval, volume).
    virtual void PlayNotes(const QByteArray& notes) = 0;
    virtual void WaitForKeyboard(int timeoutMs) = 0;
    virtual void SetDataMode(TDataMode dataMode) = 0;
    virtual void SetModeSwitchDelay(int ms) = 0;
    virtual void SetDevice(IKeyboardDevicePtr device) = 0;
    virtual void SetModeAttempts(int attempts) = 0;
    virtual void SetMaxFrameErrors(int count) = 0;
    virtual void SetMaxDeviceErrors(int count) = 0;
    virtual void SetModeTimeout(int ms) = 0;
    // Writes 256 bytes as two 128-byte writes; data is cut or padded to 256 bytes.
    virtual void WritePage(uint16_t address, const QByteArray& data) = 0;
    virtual void SetMode(TAppMode appMode, TDataMode dataMode) = 0;
    virtual void WriteMemory(uint16_t address, const QByteArray& data) = 0;
};

using IKeyboardDriverPtr = std::shared_ptr<IKeyboardDriver>;
