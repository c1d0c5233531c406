/*
 * Checks that IsXml tells XML from a binary image by the leading bytes, passing over byte order
 * marks and blanks. Blanks alone count as XML, but empty data and a lone "<" do not.
 */
#include "formats/LayoutFileKind.h"

#include <gtest/gtest.h>

TEST(LayoutFileKindTest, XmlTextIsToldFromABinaryImageByItsFirstBytes) {
    const struct {
        QByteArray head;
        bool xml;
    } cases[] = {
        {"<?xml version=\"1.0\"?><Layout/>", true},
        {"<Layout Version=\"3.0\"/>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", true},
        {" \r\n\t<!-- written by hand --><Layout/>", true},
        {QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12), true},
        {QByteArray("\xFE\xFF\0<\0?\0x\0m\0l", 12), true},
        // A binary image starts with a small 16-bit offset: "<" there is 60, then a zero.
        {QByteArray("<\0\x10\0", 4), false},
        {QByteArray("\x0A\0\x20\0\x30\0", 6), false},
        {"plain text", false},
        {QByteArray(256, ' '), true},
        {" \r\n", true},
        {"<", false},
        {"", false},
    };
    // A failure prints the head in hex, since some cases hold zeros or only blanks.
    for (const auto& c : cases)
        EXPECT_EQ(LayoutFileKind::IsXml(c.head), c.xml) << c.head.toHex(' ').toStdString();
}
