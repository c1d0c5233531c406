/*
 * Builds pictures as stored in a layout, a class name with its bytes and a transparency flag, and
 * checks the image PictureImage makes of them. Encoded and LengthFirst produce the stored bytes
 * for the good cases.
 */
#include "print/PictureImage.h"

#include "PrintFixture.h"
#include "model/PictureStream.h"

#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

QByteArray LengthFirst(const QByteArray& data) {
    // The size is passed explicitly because the length usually contains zero bytes, which would
    // end a C string early: 300 is stored as 2C 01 00 00.
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(data.size()), length);
    return QByteArray(length, 4) + data;
}

// The bottom-left pixel is green, so the whole green half turns transparent, not just that pixel.
// With the flag off, green stays.
TEST(PictureImageTest, BitmapReadFromALayoutLosesItsBottomLeftColour) {
    const QImage image =
        PictureImage({QStringLiteral("TBitmap"), BitmapData(HalfGreenHalfBlue(8, 4)), true});
    ASSERT_EQ(image.size(), QSize(8, 4));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(image.pixelColor(6, 1), QColor(Qt::blue));

    const QImage opaque =
        PictureImage({QStringLiteral("TBitmap"), BitmapData(HalfGreenHalfBlue(8, 4)), false});
    EXPECT_EQ(opaque.pixelColor(1, 1), QColor(Qt::green));
}

TEST(PictureImageTest, ImageKindsWithAndWithoutLengthInFront) {
    QImage source(6, 3, QImage::Format_RGB32);
    source.fill(Qt::red);
    // One red pixel (Qt writes no GIF).
    const QByteArray gif = QByteArray::fromHex("4749463839610100010080000"
                                               "0FF000000000021F904000000"
                                               "00002C00000000010001000002024401003B");
    // JPEG and GIF data are stored with their length in front, icon and PNG data without. The flag
    // is on in all four cases.
    const struct {
        const char* className;
        QByteArray data;
        QSize size;
    } cases[] = {
        {"TJPEGImage", LengthFirst(Encoded(source, "JPG")), {6, 3}},
        {"TJvGIFImage", LengthFirst(gif), {1, 1}},
        {"TIcon", Encoded(source, "ICO"), {6, 3}},
        {"TPngImage", Encoded(source, "PNG"), {6, 3}},
    };
    for (const auto& c : cases) {
        const QImage image = PictureImage({QString::fromLatin1(c.className), c.data, true});
        ASSERT_EQ(image.size(), c.size) << c.className;
        // Transparency by colour is a bitmap's alone.
        EXPECT_GT(image.pixelColor(0, c.size.height() - 1).red(), 240) << c.className;
        // This is the bottom-left pixel, whose colour a bitmap would lose, so it shows that the
        // flag has no effect here.
        EXPECT_GT(qAlpha(image.pixel(0, c.size.height() - 1)), 200) << c.className;
    }
}

// The cases include a default picture, four zero bytes, and a correct length followed by bytes
// that are no bitmap. Each must give a null image.
TEST(PictureImageTest, WhatCannotBeDrawnGivesNoImage) {
    const TPicture cases[] = {
        {},
        {QStringLiteral("TBitmap"), QByteArray(4, 0), true},
        {QStringLiteral("TMetafile"), QByteArray::fromHex("0100000020454D46"), true},
        {QStringLiteral("TBitmap"), LengthFirst("BM not really a bitmap"), true},
        {QStringLiteral("TJPEGImage"), QByteArray::fromHex("FFFFFF7F0102"), true},
    };
    for (const TPicture& picture : cases)
        EXPECT_TRUE(PictureImage(picture).isNull()) << picture.ClassName.toStdString();
}

} // namespace
