/*
 * Exercises TBinStream as a byte buffer in memory with one position shared by reads and writes:
 * little-endian words, strings without a length or terminator, zero filling past the end, a 16-bit
 * byte sum, and copying to and from a QIODevice. Each test builds its own streams, so none depends
 * on another. Expected arrays that hold zero bytes give their length, since a QByteArray made from
 * a bare literal stops at the first zero.
 */
#include "formats/BinStream.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(BinStream, WritesLittleEndianValuesAtThePosition) {
    TBinStream stream;
    stream.WriteWord(0x1234);
    stream.WriteByte(0xAB);
    stream.WriteString("xyz");
    stream.WriteString({});
    EXPECT_EQ(stream.Data(), QByteArray("\x34\x12\xAB"
                                        "xyz"));
    // Two bytes for the word, one for the byte and three for "xyz"; the empty string adds nothing.
    EXPECT_EQ(stream.Position(), 6);

    // Overwrites in the middle, then grows past a gap with zeros.
    stream.SetPosition(1);
    stream.WriteWord(0xFFEE);
    // Position 8 is two past the end at 6, so bytes 6 and 7 become zeros and the size grows to 9.
    stream.SetPosition(8);
    stream.WriteByte(1);
    EXPECT_EQ(stream.Data(), QByteArray("\x34\xEE\xFFxyz\0\0\x01", 9));
}

TEST(BinStream, ReadsBackWhatWasWritten) {
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of \xAB.
    TBinStream stream(QByteArray("\x34\x12\xAB"
                                 "abc",
                                 6));
    EXPECT_EQ(stream.ReadWord(), 0x1234);
    EXPECT_EQ(stream.ReadByte(), 0xAB);
    EXPECT_EQ(stream.ReadString(0), QByteArray());
    EXPECT_EQ(stream.ReadString(3), QByteArray("abc"));
    EXPECT_EQ(stream.Position(), 6);
}

TEST(BinStream, AShortReadFailsAndLeavesThePosition) {
    struct Case {
        const char* name;
        qint64 size;
        std::function<void(TBinStream&)> read;
    };
    const Case cases[] = {
        {"byte at the end", 0,
         [](TBinStream& s) {
             s.ReadByte();
         }},
        {"word with one byte left", 1,
         [](TBinStream& s) {
             s.ReadWord();
         }},
        {"string longer than the rest", 3,
         [](TBinStream& s) {
             s.ReadString(4);
         }},
        {"position beyond the end", -1,
         [](TBinStream& s) {
             s.ReadByte();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBinStream stream(QByteArray("\x01\x02\x03\x04", 4));
        // A size of 3 leaves three of the four bytes to read, from position 1; the -1 case starts
        // at 10, which SetPosition accepts.
        const qint64 position = c.size < 0 ? 10 : 4 - c.size;
        stream.SetPosition(position);
        try {
            c.read(stream);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Stream read error"));
        }
        EXPECT_EQ(stream.Position(), position);
    }
}

TEST(BinStream, ChecksumAddsEveryByteModulo65536) {
    TBinStream empty;
    EXPECT_EQ(empty.Checksum(), 0);

    TBinStream stream(QByteArray("\xFF\xFF\x02", 3));
    stream.SetPosition(1);
    // All three bytes count although the position was 1: 255 + 255 + 2 = 512 = 0x0200. The
    // position ends up behind the last byte.
    EXPECT_EQ(stream.Checksum(), 0x0200);
    EXPECT_EQ(stream.Position(), 3);

    TBinStream big(QByteArray(300, '\xFF')); // 300 * 255 = 76500 = 0x12AD4
    EXPECT_EQ(big.Checksum(), 0x2AD4);
}

TEST(BinStream, ResizesAndMovesWholeContentsThroughDevices) {
    TBinStream stream(QByteArray("abcdef"));
    stream.SetPosition(6);
    stream.SetSize(2);
    // Shrinking pulls the position back from 6 to the new end.
    EXPECT_EQ(stream.Position(), 2);
    stream.SetSize(4);
    EXPECT_EQ(stream.Data(), QByteArray("ab\0\0", 4));

    QBuffer device;
    device.open(QIODevice::ReadWrite);
    stream.SaveToStream(device);
    TBinStream loaded;
    loaded.LoadFromStream(device); // reads from the start, whatever the device position
    EXPECT_EQ(loaded.Data(), stream.Data());
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_THROW(loaded.SetPosition(-1), EError);
}
