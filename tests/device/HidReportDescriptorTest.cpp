// The feature report length F as read from a HID report descriptor.
#include "device/HidReportDescriptor.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

struct TDescriptorCase {
    const char* name;
    const char* descriptor;
    int featureLength;
};

class HidReportDescriptor : public testing::TestWithParam<TDescriptorCase> {};

TEST_P(HidReportDescriptor, FeatureLength) {
    EXPECT_EQ(FeatureReportLength(Hex(GetParam().descriptor)), GetParam().featureLength);
}

// Vendor page 0xFF00, one application collection; items written out where they matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidReportDescriptor,
    testing::Values(
        // 8 bytes of feature data without report IDs: F counts the ID byte too.
        TDescriptorCase{"EightBytes", "06 00 FF 09 01 A1 01 75 08 95 08 09 01 B1 02 C0", 9},
        TDescriptorCase{"SixtyThreeBytes", "06 00 FF 09 01 A1 01 75 08 95 3F 09 01 B1 02 C0", 64},
        // Two-byte Report Count item (0x96): 300 bytes.
        TDescriptorCase{"WideCount", "06 00 FF 09 01 A1 01 75 08 96 2C 01 B1 02 C0", 301},
        // Bits round up to whole bytes: 3 x 5 bits = 15 bits = 2 bytes.
        TDescriptorCase{"BitFields", "75 05 95 03 B1 02", 3},
        // Items of one report ID add up; the longest report wins.
        TDescriptorCase{"ReportIDs",
                        "85 01 75 08 95 04 B1 02 95 04 B1 02 85 02 95 10 B1 02 85 01 95 01 B1 02",
                        17},
        // Input and output reports do not count.
        TDescriptorCase{"NoFeature", "75 08 95 40 81 02 91 02", 0},
        // Push keeps size and count; the feature after Pop uses the pushed ones.
        TDescriptorCase{"PushPop", "75 08 95 08 A4 95 20 81 02 B4 B1 02", 9},
        // A Pop without Push changes nothing.
        TDescriptorCase{"LonePop", "75 08 95 02 B4 B1 02", 3},
        // Long items are skipped whole, even when their data looks like a Feature item.
        TDescriptorCase{"LongItem", "75 08 95 04 FE 02 10 B1 02 B1 02", 5},
        // A descriptor cut inside an item counts what came before.
        TDescriptorCase{"CutShort", "75 08 95 04 B1 02 95", 5},
        TDescriptorCase{"CutInLongItem", "75 08 95 04 B1 02 FE", 5},
        TDescriptorCase{"Empty", "", 0},
        // Huge sizes and counts neither wrap nor overflow.
        TDescriptorCase{"Huge", "77 FF FF FF FF 97 FF FF FF FF B1 02", 0xFFFF}),
    [](const testing::TestParamInfo<TDescriptorCase>& info) { return info.param.name; });

} // namespace
