#pragma once

#include <QByteArray>
#include <cstdint>

// Request and answer frames of the keyboard protocol: STX, LEN, body, XOR checksum.
class TKeyboardFrame {
public:
    TKeyboardFrame() = delete;

    static constexpr uint8_t STX = 0x02;
    static constexpr int MaxPayload = 255;

    // payload: command byte and parameters, 1..255 bytes (the driver enforces the bound).
    static QByteArray Encode(const QByteArray& payload);
    // Checks an answer frame and returns its data; raises EFrameException or EDeviceError.
    static QByteArray Decode(const QByteArray& frame);
    static uint8_t Crc(const QByteArray& data);
};
