/*
 * Checks both directions between bytes and hexadecimal text; writing is strict in form, while
 * reading tolerates separators and odd digit counts.
 */
#include "support/HexText.h"

#include <gtest/gtest.h>

TEST(HexText, WritesTwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(BytesToHex(QByteArray::fromHex("e012af00")), QStringLiteral("E012AF00"));
    EXPECT_EQ(BytesToHex({}), QString());
}

struct HexCase {
    const char* text;
    const char* bytes; // as lower-case hex
};

class HexToBytesTest : public testing::TestWithParam<HexCase> {};

// A digit without a partner becomes a byte of its own: "ABC" gives AB 0C. In "0x1C" the x cuts off
// the first 0, which gives 00 and then 1C.
TEST_P(HexToBytesTest, ReadsPairsAndLoneDigits) {
    EXPECT_EQ(HexToBytes(QString::fromUtf8(GetParam().text)).toHex(), QByteArray(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToBytesTest,
                         testing::Values(HexCase{"F01C", "f01c"}, HexCase{"F0 1C", "f01c"},
                                         HexCase{"F0,1C", "f01c"}, HexCase{"f01c", "f01c"},
                                         HexCase{"1 C", "010c"}, HexCase{"0x1C", "001c"},
                                         HexCase{"ABC", "ab0c"}, HexCase{"", ""},
                                         HexCase{"xyz", ""}, HexCase{"020A", "020a"}));
