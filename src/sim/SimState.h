#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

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

// Everything a keyboard keeps across power cycles: its two device information records, its
// two memories and its wiring faults. Both records report the same memory size and both
// memories have that size; a size of 0 stands for the whole 64 KiB address space (the 16-bit
// field wraps).
struct TSimState {
    static constexpr qsizetype MaxMemorySize = 65536;

    TSimDeviceInfo ProgramInfo;
    TSimDeviceInfo LoaderInfo;
    QByteArray LayoutMemory;
    QByteArray ProgramMemory;
    // Shorted rows 1..16 in bits 0..15, shorted columns 1..8 in bits 0..7.
    uint16_t ShortedRows = 0;
    uint8_t ShortedColumns = 0;

    // A typical keyboard: program 3.0 with an empty layout memory of 16 KiB, model 3 with
    // four layers, six key lock positions and a two-track reader; its loader 2.6 reports the
    // key count, 120, and checks the key matrix for short circuits.
    static TSimState Default();

    // The memory size in bytes that a reported size stands for.
    static qsizetype MemoryBytes(uint16_t memSize) {
        return memSize == 0 ? MaxMemorySize : memSize;
    }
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
