#include "device/HidReportDescriptor.h"

#include <QList>
#include <algorithm>
#include <map>

namespace {

// Item tags with their type bits, as report descriptors carry them.
enum : uint8_t {
    itFeature = 0xB0,
    itReportSize = 0x74,
    itReportID = 0x84,
    itReportCount = 0x94,
    itPush = 0xA4,
    itPop = 0xB4,
};
constexpr uint8_t LongItemPrefix = 0xFE;

struct TGlobals {
    uint32_t ReportSize = 0;
    uint32_t ReportCount = 0;
    uint32_t ReportID = 0;
};

uint32_t ItemData(const QByteArray& descriptor, qsizetype offset, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(descriptor[offset + i])) << (8 * i);
    return value;
}

} // namespace

int FeatureReportLength(const QByteArray& descriptor) {
    TGlobals globals;
    QList<TGlobals> stack;
    // Bits of feature data per report ID; 64-bit so no count of huge items can wrap.
    std::map<uint32_t, uint64_t> featureBits;

    qsizetype offset = 0;
    while (offset < descriptor.size()) {
        const auto prefix = static_cast<uint8_t>(descriptor[offset]);
        if (prefix == LongItemPrefix) {
            // Long items carry no report layout; skip prefix, size, tag and data.
            if (offset + 1 >= descriptor.size())
                break;
            offset += 3 + static_cast<uint8_t>(descriptor[offset + 1]);
            continue;
        }
        const int size = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (offset + 1 + size > descriptor.size())
            break;
        const uint32_t data = ItemData(descriptor, offset + 1, size);
        switch (prefix & 0xFC) {
        case itReportSize:
            globals.ReportSize = data;
            break;
        case itReportCount:
            globals.ReportCount = data;
            break;
        case itReportID:
            globals.ReportID = data;
            break;
        case itPush:
            stack.append(globals);
            break;
        case itPop:
            if (!stack.isEmpty())
                globals = stack.takeLast();
            break;
        case itFeature:
            featureBits[globals.ReportID] +=
                static_cast<uint64_t>(globals.ReportSize) * globals.ReportCount;
            break;
        default:
            break;
        }
        offset += 1 + size;
    }

    uint64_t longest = 0;
    for (const auto& [id, bits] : featureBits)
        longest = std::max(longest, (bits + 7) / 8 + 1);
    // A HID report travels in one buffer whose length fits in 16 bits; anything longer is
    // no report a keyboard could send.
    return static_cast<int>(std::min<uint64_t>(longest, 0xFFFF));
}
