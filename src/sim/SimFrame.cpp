/*
 * Checks and unpacks request frames and builds answer frames, both closed by an XOR checksum over
 * everything after the start byte.
 */
#include "sim/SimFrame.h"

uint8_t TSimFrame::Checksum(const QByteArray& bytes, qsizetype from, qsizetype to) {
    uint8_t sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum ^= static_cast<uint8_t>(bytes[i]);
    return sum;
}

std::optional<QByteArray> TSimFrame::ParseRequest(const QByteArray& frame) {
    if (frame.size() < 4 || static_cast<uint8_t>(frame[0]) != Stx)
        return std::nullopt;
    // Counts the payload only: with length 4 the payload is bytes 2 to 5 and the checksum byte 6.
    // Bytes beyond that are ignored.
    const qsizetype length = static_cast<uint8_t>(frame[1]);
    if (length == 0 || frame.size() < length + 3)
        return std::nullopt;
    if (Checksum(frame, 1, length + 2) != static_cast<uint8_t>(frame[length + 2]))
        return std::nullopt;
    return frame.mid(2, length);
}

QByteArray TSimFrame::BuildAnswer(uint8_t command, uint8_t error, const QByteArray& data) {
    QByteArray answer;
    answer.reserve(data.size() + 5);
    answer.append(static_cast<char>(Stx));
    // Counts command and error too, so 253 data bytes give 255, the most one byte holds.
    answer.append(static_cast<char>(static_cast<uint8_t>(data.size() + 2)));
    answer.append(static_cast<char>(command));
    answer.append(static_cast<char>(error));
    answer.append(data);
    answer.append(static_cast<char>(Checksum(answer, 1, answer.size())));
    return answer;
}
