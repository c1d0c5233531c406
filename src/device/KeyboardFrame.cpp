/*
 * Builds request frames and takes answer frames apart; a malformed frame raises before its error
 * byte is looked at, so a device error is reported only from a frame whose checksum matched.
 */
#include "device/KeyboardFrame.h"

#include "device/DeviceError.h"

// The checksum covers LEN and payload but not STX: payload 9F becomes 02 01 9F 9E.
QByteArray TKeyboardFrame::Encode(const QByteArray& payload) {
    QByteArray body;
    body.reserve(payload.size() + 1);
    body.append(static_cast<char>(static_cast<uint8_t>(payload.size())));
    body.append(payload);

    QByteArray frame;
    frame.reserve(body.size() + 2);
    frame.append(static_cast<char>(STX));
    frame.append(body);
    frame.append(static_cast<char>(Crc(body)));
    return frame;
}

QByteArray TKeyboardFrame::Decode(const QByteArray& frame) {
    // The shortest answer is STX, LEN, command, error and checksum, with no data.
    if (frame.size() < 5)
        throw EFrameException(QStringLiteral("Insufficient frame length"));
    if (static_cast<uint8_t>(frame.at(0)) != STX)
        throw EFrameException(QStringLiteral("Invalid frame format, first byte is not STX"));
    if (static_cast<uint8_t>(frame.back()) != Crc(frame.mid(1, frame.size() - 2)))
        throw EFrameException(QStringLiteral("CRC error"));

    const uint8_t error = static_cast<uint8_t>(frame.at(3));
    if (error != 0)
        RaiseDeviceError(QStringLiteral("%1, %2")
                             .arg(error, 8, 16, QLatin1Char('0'))
                             .arg(GetDeviceErrorText(error)),
                         error);

    // LEN counts the command and error bytes too; a LEN promising more than arrived yields
    // what arrived.
    const int len = static_cast<uint8_t>(frame.at(1));
    const int dataLen = qMax(0, len - 2);
    const int present = static_cast<int>(frame.size()) - 5;
    // With LEN 10 and a 9-byte frame, 8 data bytes are promised, 4 are present and 4 are returned.
    return frame.mid(4, qMin(dataLen, present));
}

uint8_t TKeyboardFrame::Crc(const QByteArray& data) {
    uint8_t crc = 0;
    for (char c : data)
        crc ^= static_cast<uint8_t>(c);
    return crc;
}
