/*
 * Checks which bytes of a keyboard frame reach the debug log: frames that carry layout memory are
 * cut after their header and the rest is only counted, while other frames appear in full. Each
 * frame is logged through a log of its own, and the captured lines are compared whole.
 */
#include "device/FrameDump.h"

#include "device/KeyboardFrame.h"
#include "support/LogFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QStringList Dump(const QByteArray& frame, bool answer) {
    TLogFile log(QDir::tempPath());
    QStringList lines;
    log.SetOnLog([&lines](const QString& line) { lines << line; });
    FrameDump::Log(log, QStringLiteral("PS/2 -> "), frame, FrameDump::ShownBytes(frame, answer));
    return lines;
}

TEST(FrameDump, MemoryDataIsHeldOutOfTheDumps) {
    // A block of layout memory holding an iButton key's ID, written and read back.
    const QByteArray data = QByteArray::fromHex("0100000A1B2C3D4E") + QByteArray(120, '\x11');
    // The data is 8 + 120 = 128 bytes. With the three bytes before it that makes 131, the length
    // 0x83 in the dump; the 129 bytes held out are the data and the checksum.
    const QByteArray write = TKeyboardFrame::Encode(QByteArray::fromHex("9C8000") + data);
    EXPECT_EQ(Dump(write, false),
              QStringList{QStringLiteral("[DEBUG] PS/2 -> 02 83 9C 80 00 (129 bytes held out)")});
    QByteArray answer = QByteArray::fromHex("02829D00") + data;
    // The checksum covers everything after the leading 02, so that byte is left out.
    answer.append(static_cast<char>(TKeyboardFrame::Crc(answer.mid(1))));
    EXPECT_EQ(Dump(answer, true),
              QStringList{QStringLiteral("[DEBUG] PS/2 -> 02 82 9D 00 (129 bytes held out)")});

    // Requests to read and every other frame show whole.
    const QByteArray read = TKeyboardFrame::Encode(QByteArray::fromHex("9D800080"));
    // The last byte, 99, is the exclusive or of 04, 9D, 80, 00 and 80.
    EXPECT_EQ(Dump(read, false),
              QStringList{QStringLiteral("[DEBUG] PS/2 -> 02 04 9D 80 00 80 99")});
    const QByteArray info = QByteArray::fromHex("02039F00019D");
    EXPECT_EQ(Dump(info, true), QStringList{QStringLiteral("[DEBUG] PS/2 -> 02 03 9F 00 01 9D")});
}

} // namespace
