/*
 * Checks how a key's picture turns into hex text and back, and how its properties reset and copy.
 * The helpers build the binary stream in layers: PictureValue makes the image value, StreamWith
 * wraps it in a property between head and end marks, and Hex gives the text form that SetData
 * takes and GetData returns. Tests of good streams compare the result byte for byte, while those
 * of broken ones look at the error and at the image that remains. The last two tests give the
 * picture an owner, because the change mark is observed there.
 */
#include "model/KeyPicture.h"

#include "ErrorOf.h"
#include "support/HexText.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// "TPF0", class "TKeyPicture", empty object name.
const QByteArray StreamHead = QByteArrayLiteral("TPF0\x0BTKeyPicture\x00");

// One length byte, the class name, then the data up to the end of the value. Nothing here marks
// where the data stops; the length written by StreamWith does that.
QByteArray PictureValue(const QByteArray& className, const QByteArray& data) {
    return char(className.size()) + className + data;
}

// The stream with one "Picture.Data" property holding value.
QByteArray StreamWith(const QByteArray& value) {
    // The length takes four bytes, low byte first, and counts the class name as well as the data.
    // Ten bytes of class TPngImage give 1 + 9 + 10 = 20, stored as 14 00 00 00.
    QByteArray length(4, 0);
    qToLittleEndian<quint32>(static_cast<quint32>(value.size()), length.data());
    return StreamHead + QByteArrayLiteral("\x0CPicture.Data\x0A") + length + value +
           QByteArrayLiteral("\x00\x00");
}

QString Hex(const QByteArray& bytes) {
    return BytesToHex(bytes);
}

} // namespace

TEST(KeyPicture, DefaultsAndCaption) {
    TKeyPicture picture;
    EXPECT_EQ(picture.Caption(), QLatin1String("Picture"));
    EXPECT_TRUE(picture.Text().isEmpty());
    EXPECT_EQ(picture.TextOrientation(), 0);
    EXPECT_EQ(picture.BackgroundColor(), 0x00FFFFFFu);
    EXPECT_FALSE(picture.HasPicture());
}

// Without an image the Picture.Data property is left out altogether. Writing it with length zero
// would give a stream that SetData refuses.
TEST(KeyPicture, DataWithoutImage) {
    TKeyPicture picture;
    // TPF0, 11 "TKeyPicture", empty name, end of properties, end of children.
    EXPECT_EQ(picture.GetData(), QLatin1String("54504630"
                                               "0B544B6579506963747572650000"
                                               "00"));
}

// The length 10 00 00 00 is 16: one length byte, the seven letters of TBitmap and eight bytes of
// data.
TEST(KeyPicture, DataWithImageByteForByte) {
    TKeyPicture picture;
    picture.SetPicture({QStringLiteral("TBitmap"), QByteArray::fromHex("04000000DEADBEEF")});
    EXPECT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture.GetData(), QLatin1String("54504630"
                                               "0B544B657950696374757265"   // "TKeyPicture"
                                               "00"                         // object name
                                               "0C506963747572652E44617461" // "Picture.Data"
                                               "0A"                         // binary value
                                               "10000000"                   // 16 bytes follow
                                               "07544269746D6170"           // "TBitmap"
                                               "04000000DEADBEEF"           // the bitmap's own data
                                               "0000"));
}

TEST(KeyPicture, UnknownGraphicClassIsKeptByteForByte) {
    const QByteArray stream =
        StreamWith(PictureValue("TPngImage", QByteArray::fromHex("89504E470D0A1A0A00FF")));
    TKeyPicture picture;
    // Lower-case digits are accepted on input, while GetData answers in upper case, so the
    // comparison below uses the text before lowering.
    picture.SetData(Hex(stream).toLower());
    EXPECT_EQ(picture.Picture().ClassName, QLatin1String("TPngImage"));
    EXPECT_TRUE(picture.Picture().Transparent) << "images read from a stream are transparent";
    EXPECT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture.GetData(), Hex(stream));
}

// Text that yields no bytes counts as no input, so neither the image nor the change mark moves. A
// well-formed stream without an image is different: it removes the current one.
TEST(KeyPicture, SetDataWithoutBytesChangesNothing) {
    TKeyPicture picture;
    picture.SetPicture({QStringLiteral("TIcon"), QByteArrayLiteral("icon")});
    // Resets the mark left by the setup, so that the later check speaks for SetData alone.
    picture.ClearModified();
    picture.SetData(QString());
    picture.SetData(QStringLiteral("zz"));
    EXPECT_EQ(picture.Picture().Data, QByteArrayLiteral("icon"));
    EXPECT_FALSE(picture.Modified());

    picture.SetData(Hex(StreamHead + QByteArrayLiteral("\x00\x00")));
    EXPECT_FALSE(picture.Picture().HasGraphic()) << "a stream without image removes it";
}

TEST(KeyPicture, EveryTruncatedStreamFailsAndKeepsTheImage) {
    const QByteArray stream = StreamWith(PictureValue("TJPEGImage", "\x03\0\0\0abc"));
    const TPicture before{QStringLiteral("TIcon"), QByteArrayLiteral("old")};
    TKeyPicture picture;
    picture.SetPicture(before);
    // Starts at 1 because zero bytes are ignored without an error, and stops one byte short of the
    // full stream. Even a cut within the closing zeros must fail, so the old image may be replaced
    // only once the whole stream has been read.
    for (qsizetype length = 1; length < stream.size(); ++length) {
        EXPECT_FALSE(ErrorOf([&] { picture.SetData(Hex(stream.left(length))); }).isEmpty())
            << length;
        EXPECT_EQ(picture.Picture(), before) << length;
    }
    picture.SetData(Hex(stream));
    EXPECT_EQ(picture.Picture().ClassName, QLatin1String("TJPEGImage"));
}

// In the length case FF FF FF FF stands before just two remaining bytes. The class name case
// announces nine letters and supplies four, and the empty value lacks even the byte for the name's
// length. The child case closes the property list and then starts an object where the end of the
// children belongs.
TEST(KeyPicture, MalformedStreams) {
    const struct {
        const char* what;
        QByteArray stream;
        const char* message;
    } cases[] = {
        {"signature", QByteArrayLiteral("TPF1\x0BTKeyPicture\x00\x00\x00"),
         "Invalid stream format"},
        {"short", QByteArrayLiteral("TP"), "Invalid stream format"},
        {"property", StreamHead + QByteArrayLiteral("\x04Text\x06\x01x\x00\x00"),
         "Property Text does not exist"},
        {"value type", StreamHead + QByteArrayLiteral("\x0CPicture.Data\x06\x01x\x00\x00"),
         "Invalid property value"},
        {"length beyond end",
         StreamHead + QByteArrayLiteral("\x0CPicture.Data\x0A\xFF\xFF\xFF\xFF\x00\x00"),
         "Stream read error"},
        {"class name beyond value", StreamWith(QByteArrayLiteral("\x09TBit")), "Stream read error"},
        {"empty value", StreamWith({}), "Stream read error"},
        {"child object", StreamHead + QByteArrayLiteral("\x00\x0BTKeyPicture\x00\x00\x00"),
         "Invalid stream format"},
    };
    for (const auto& c : cases) {
        TKeyPicture picture;
        EXPECT_EQ(ErrorOf([&] { picture.SetData(Hex(c.stream)); }), QLatin1String(c.message))
            << c.what;
        EXPECT_FALSE(picture.Picture().HasGraphic()) << c.what;
    }
}

// Emptiness depends on the class as well as on the bytes. Four zero bytes are an empty image for
// TBitmap and TJPEGImage, yet the same bytes under TIcon count as an image. A class name without
// data is empty too.
TEST(KeyPicture, EmptyImages) {
    const struct {
        const char* className;
        QByteArray data;
        bool empty;
    } cases[] = {
        {"", "", true},
        {"TMetafile", "", true},
        {"TBitmap", QByteArray(4, 0), true},
        {"TJPEGImage", QByteArray(4, 0), true},
        {"TBitmap", QByteArray::fromHex("0100000042"), false},
        {"TIcon", QByteArray(4, 0), false},
    };
    for (const auto& c : cases) {
        TPicture picture{QLatin1String(c.className), c.data};
        EXPECT_EQ(picture.IsEmpty(), c.empty) << c.className << c.data.toHex().constData();
    }
}

TEST(KeyPicture, ClearKeepsFontAndMarksNothing) {
    TMComponent key;
    // With key as owner, changes to the picture set the mark on key, which the check after the
    // setters confirms before Clear is tried.
    auto* picture = new TKeyPicture(&key);
    TFontValue font;
    font.Name = QStringLiteral("Arial");
    font.Style = fsBold;
    picture->SetFont(font);
    picture->SetText(QStringLiteral("Total"));
    picture->SetBackgroundColor(0x000000FF);
    picture->SetTextOrientation(1);
    picture->SetPicture({QStringLiteral("TBitmap"), QByteArray::fromHex("0100000042")});
    EXPECT_TRUE(key.Modified());

    key.ClearModified();
    picture->Clear();
    EXPECT_EQ(picture->BackgroundColor(), 0x00FFFFFFu);
    EXPECT_TRUE(picture->Text().isEmpty());
    EXPECT_EQ(picture->TextOrientation(), 0);
    EXPECT_FALSE(picture->Picture().HasGraphic());
    EXPECT_EQ(picture->Font(), font);
    EXPECT_FALSE(key.Modified());
}

TEST(KeyPicture, AssignCopiesEverything) {
    TKeyPicture source;
    TFontValue font;
    font.SetSize(14);
    source.SetFont(font);
    source.SetText(QStringLiteral("Cash"));
    source.SetTextOrientation(2);
    source.SetBackgroundColor(0x0000FF00);
    source.SetPicture({QStringLiteral("TJvAni"), QByteArrayLiteral("RIFF")});

    TMComponent key;
    auto* picture = new TKeyPicture(&key);
    picture->Assign(source);
    // Assign marks the owner as changed, unlike Clear, which leaves the mark alone.
    EXPECT_TRUE(key.Modified());
    EXPECT_EQ(picture->Text(), source.Text());
    EXPECT_EQ(picture->Font(), source.Font());
    EXPECT_EQ(picture->TextOrientation(), 2);
    EXPECT_EQ(picture->BackgroundColor(), 0x0000FF00u);
    // Comparing the streams covers the image's class name and data. Text is no property of the
    // stream, so it needs its own check above.
    EXPECT_EQ(picture->GetData(), source.GetData());
}
