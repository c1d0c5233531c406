#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

// What the program or the loader reports about the keyboard in answer to the device
// information command.
struct TSimDeviceInfo {
    uint8_t MajorVersion = 0;
    uint8_t MinorVersion = 0;
    uint16_t MemSize = 0;
    uint8_t Model = 0;
    uint8_t LayerCount = 0;
    bool Track1 = false;
    bool Track2 = false;
    bool Track3 = false;
    uint8_t PosCount = 0;
    // Older firmware does not report its key count; the answer is then one byte shorter.
    std::optional<uint8_t> KeyCount;

    uint16_t Version() const { return static_cast<uint16_t>(MajorVersion << 8 | MinorVersion); }
    QByteArray ToAnswerData() const;

    bool operator==(const TSimDeviceInfo&) const = default;
};

// What a simulated keyboard reports about its model; a KB-64 (model 1) unless told otherwise.
struct TSimModel {
    uint8_t Model = 1;
    uint8_t KeyCount = 64;
    uint8_t LayerCount = 4;
    uint8_t PosCount = 6;
    bool Track1 = true;
    bool Track2 = true;
    bool Track3 = true;
};

// Everything a keyboard keeps across power cycles: its two device information records, its
// two memories and its wiring faults. Both records report the same memory size and both
// memories have that size. A 64 KiB keyboard reports 65535, the largest 16-bit value; a size
// of 0 stands for the whole 64 KiB address space as well (the 16-bit field wraps).
struct TSimState {
    static constexpr qsizetype MaxMemorySize = 65536;

    TSimDeviceInfo ProgramInfo;
    TSimDeviceInfo LoaderInfo;
    QByteArray LayoutMemory;
    QByteArray ProgramMemory;
    // Shorted rows 1..16 in bits 0..15, shorted columns 1..8 in bits 0..7.
    uint16_t ShortedRows = 0;
    uint8_t ShortedColumns = 0;

    // Layout memory of a new keyboard: room for the largest layout of a KB-64.
    static constexpr uint16_t DefaultMemorySize = 32768;

    // A new keyboard of the model: program 3.0 with DefaultMemorySize bytes of empty layout
    // memory; its loader 2.6 reports the key count and checks the key matrix for short
    // circuits.
    static TSimState Default(const TSimModel& model = {});

    // The memory size in bytes that a reported size stands for.
    static qsizetype MemoryBytes(uint16_t memSize) {
        return memSize == 0 || memSize == 0xFFFF ? MaxMemorySize : memSize;
    }
    // A simulated program of `size` bytes: its first bytes name it and its version, which the
    // keyboard reports once it runs a program written into it.
    static QByteArray ProgramImage(uint8_t major, uint8_t minor, qsizetype size);
    // The version a program image names; none for another program.
    static std::optional<std::pair<uint8_t, uint8_t>> ProgramImageVersion(const QByteArray& image);

    // Why the sizes disagree, if they do.
    std::optional<QString> SizeFault() const;

    bool operator==(const TSimState&) const = default;
};

// The simulator's state file, so that one command-line session can read back what an earlier
// one wrote. JSON with the memories in base64; written atomically.
class TSimStateFile {
public:
    static void Save(const TSimState& state, const QString& fileName);
    // Raises EError naming the file and the fault when the file cannot be read or is not a
    // valid state file.
    static TSimState Load(const QString& fileName);
};
