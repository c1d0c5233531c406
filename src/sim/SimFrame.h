#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// Error bytes the firmware puts into its answers.
enum TSimError : uint8_t {
    seNone = 0,
    seBadParameter = 4,
    seUnsupported = 8,
    seBadState = 115,
};

// The firmware's side of the frame layout. Requests: STX, LEN, LEN payload bytes, XOR of LEN
// and payload. Answers: STX, LEN (= 2 + data), command, error, data, XOR of everything after
// STX.
class TSimFrame {
public:
    static constexpr uint8_t Stx = 0x02;

    static uint8_t Checksum(const QByteArray& bytes, qsizetype from, qsizetype to);

    // The payload of a well-formed request; none for a damaged one. Bytes after the checksum
    // are padding of the carrying report and are ignored.
    static std::optional<QByteArray> ParseRequest(const QByteArray& frame);

    static QByteArray BuildAnswer(uint8_t command, uint8_t error, const QByteArray& data = {});
};
