#pragma once

#include <cstdint>
#include <linux/ioctl.h>

// The PS/2 control node's ioctl contract as the keyboard's side serves it: one frame exchange
// per ioctl, the sizes encoded in the command numbers so that FUSE passes the buffers whole. A
// keyboard that does not answer fails the exchange with ETIMEDOUT. Written on this side on
// purpose; a test holds it equal to the program's own definition.

inline constexpr int SimPS2MaxRequest = 259;
inline constexpr int SimPS2MaxAnswer = 259;

struct TSimPS2Exchange {
    uint16_t RequestLength;
    uint16_t AnswerLength;
    uint8_t Request[SimPS2MaxRequest];
    uint8_t Answer[SimPS2MaxAnswer];
};

inline constexpr unsigned SimPS2ExchangeCommand = _IOWR('k', 0x01, TSimPS2Exchange);
inline constexpr unsigned SimPS2VersionCommand = _IOR('k', 0x02, uint32_t);
// Reads as 1.0.0.0.
inline constexpr uint32_t SimPS2DriverVersion = 0x01000000;
