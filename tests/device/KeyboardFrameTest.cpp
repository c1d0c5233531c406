/*
 * Checks how command payloads are wrapped into frames and how answers are taken apart again. A
 * frame is STX (02), a length byte, the payload and a checksum; in an answer the payload starts
 * with the command and an error code, where 00 means success. The decoding tests run over tables
 * of good answers, damaged frames that raise EFrameException, and intact frames whose code raises
 * EDeviceError. Most frames are written out by hand, so a mistake made alike in both directions
 * would still show.
 */
#include "device/KeyboardFrame.h"

#include "device/DeviceError.h"

#include <gtest/gtest.h>

namespace {

// fromHex skips the blanks, so frames can be written byte by byte.
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The checksum covers the length and the payload but not STX: 04 ^ 9D ^ 00 ^ 01 ^ 80 = 18.
TEST(KeyboardFrame, EncodeWrapsPayloadWithLengthAndChecksum) {
    EXPECT_EQ(TKeyboardFrame::Encode(Hex("9E")), Hex("02 01 9E 9F"));
    EXPECT_EQ(TKeyboardFrame::Encode(Hex("9D 00 01 80")), Hex("02 04 9D 00 01 80 18"));
    EXPECT_EQ(TKeyboardFrame::Encode(Hex("9F 02")), Hex("02 02 9F 02 9F"));
}

TEST(KeyboardFrame, EncodesLargestPayload) {
    const QByteArray payload(255, '\x02');
    const QByteArray frame = TKeyboardFrame::Encode(payload);
    ASSERT_EQ(frame.size(), 258);
    // Without the cast 0xFF would compare as -1 where char is signed.
    EXPECT_EQ(uint8_t(frame.at(1)), 0xFF);
    EXPECT_EQ(frame.mid(2, 255), payload);
    // 0xFF xor an odd count of 0x02 bytes.
    EXPECT_EQ(uint8_t(frame.back()), 0xFD);
}

TEST(KeyboardFrame, CrcIsPlainXor) {
    EXPECT_EQ(TKeyboardFrame::Crc(QByteArray()), 0);
    EXPECT_EQ(TKeyboardFrame::Crc(Hex("03 9F 00 01")), 0x9D);
    EXPECT_EQ(TKeyboardFrame::Crc(Hex("FF FF")), 0);
}

struct TDecodeCase {
    const char* answer;
    const char* data;
};

class KeyboardFrameDecode : public testing::TestWithParam<TDecodeCase> {};

// LEN counts the command, the error code and the data, so 03 means one data byte. Comparing
// hexadecimal text keeps a failure readable.
TEST_P(KeyboardFrameDecode, ReturnsAnswerData) {
    EXPECT_EQ(TKeyboardFrame::Decode(Hex(GetParam().answer)).toHex(' '),
              Hex(GetParam().data).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KeyboardFrameDecode,
    testing::Values(TDecodeCase{"02 03 9F 00 01 9D", "01"},
                    // no data bytes
                    TDecodeCase{"02 02 9F 00 9D", ""},
                    // LEN below 2
                    TDecodeCase{"02 01 9F 00 9E", ""},
                    // LEN claims four data bytes, two arrived: the checksum is not data
                    TDecodeCase{"02 06 9D 00 11 22 A8", "11 22"},
                    // trailing bytes past LEN (a padded report) are cut off
                    TDecodeCase{"02 03 9F 00 01 9D 00 00", "01"},
                    // STX inside the data is not special
                    TDecodeCase{"02 04 9D 00 02 02 99", "02 02"}));

struct TDecodeErrorCase {
    const char* answer;
    const char* message;
};

class KeyboardFrameDamaged : public testing::TestWithParam<TDecodeErrorCase> {};

// Even an answer without data has five bytes: STX, LEN, command, error code and checksum. Four are
// refused as too short before the first byte is looked at.
TEST_P(KeyboardFrameDamaged, RaisesFrameException) {
    try {
        TKeyboardFrame::Decode(Hex(GetParam().answer));
        FAIL() << "no error raised";
    } catch (const EFrameException& e) {
        EXPECT_EQ(e.Message(), QLatin1String(GetParam().message));
    }
}

// The checks run in a fixed order; each case fails the named check and one or more later ones.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeyboardFrameDamaged,
    testing::Values(TDecodeErrorCase{"", "Insufficient frame length"},
                    TDecodeErrorCase{"55 03 9F 00", "Insufficient frame length"},
                    TDecodeErrorCase{"55 03 9F 00 01 9D",
                                     "Invalid frame format, first byte is not STX"},
                    // wrong checksum and a device error: the checksum wins
                    TDecodeErrorCase{"02 02 9F 08 00", "CRC error"},
                    TDecodeErrorCase{"02 03 9F 00 01 9C", "CRC error"}));

struct TDeviceErrorCase {
    int code;
    const char* message;
};

class KeyboardFrameDeviceError : public testing::TestWithParam<TDeviceErrorCase> {};

TEST_P(KeyboardFrameDeviceError, RaisesCodeWithText) {
    QByteArray answer = Hex("02 02 9F");
    answer.append(char(GetParam().code));
    // mid(1) leaves STX out of the sum; code 115 gives 02 02 9F 73 EE. The checksum must be right,
    // or Decode would raise EFrameException before it reached the code.
    answer.append(char(TKeyboardFrame::Crc(answer.mid(1))));
    try {
        TKeyboardFrame::Decode(answer);
        FAIL() << "no error raised";
    } catch (const EDeviceError& e) {
        EXPECT_EQ(e.ErrorCode, GetParam().code);
        EXPECT_EQ(e.Message(), QLatin1String(GetParam().message));
    }
}

// Code 255 passes through a char and must still come back as 255, not sign-extended to -1.
INSTANTIATE_TEST_SUITE_P(
    Codes, KeyboardFrameDeviceError,
    testing::Values(TDeviceErrorCase{4, "00000004, Invalid command parameter value"},
                    TDeviceErrorCase{8, "00000008, Command is not supported by device"},
                    TDeviceErrorCase{115, "00000073, Invalid keyboard state"},
                    TDeviceErrorCase{1, "00000001, Unknown device error"},
                    TDeviceErrorCase{255, "000000ff, Unknown device error"}));

TEST(DeviceError, TextsAndRaise) {
    EXPECT_EQ(GetDeviceErrorText(0), QStringLiteral("No error"));
    EXPECT_EQ(GetDeviceErrorText(-1), QStringLiteral("Unknown device error"));
    try {
        // 2^32 shows that the code is not cut to 32 bits, and catching the base class shows that
        // the thrown type is kept.
        RaiseDeviceError(QStringLiteral("boom"), 0x1'0000'0000LL);
        FAIL() << "no error raised";
    } catch (const EError& e) {
        const auto* device = dynamic_cast<const EDeviceError*>(&e);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->ErrorCode, 0x1'0000'0000LL);
        EXPECT_EQ(e.Message(), QStringLiteral("boom"));
    }
}

} // namespace
