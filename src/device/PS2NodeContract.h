#pragma once

#include <cstdint>
#include <linux/ioctl.h>

// The PS/2 control node (the filter driver's device, or tastix-sim's "mvkbddrv"): one frame
// exchange per ioctl. The sizes are encoded in the command numbers, so a FUSE server receives
// the buffers whole. A keyboard that does not answer fails the exchange with ETIMEDOUT.

inline constexpr int PS2MaxRequest = 259;
inline constexpr int PS2MaxAnswer = 259;

struct TPS2Exchange {
    uint16_t RequestLength; // bytes used in Request
    uint16_t AnswerLength;  // set by the node: bytes of the answer frame in Answer
    uint8_t Request[PS2MaxRequest];
    uint8_t Answer[PS2MaxAnswer];
};

// In: the request frame. Out: the keyboard's whole answer frame.
#define PS2_IOCTL_EXCHANGE _IOWR('k', 0x01, TPS2Exchange)
// Out: the driver version, 0x01020304 reads as 1.2.3.4.
#define PS2_IOCTL_VERSION _IOR('k', 0x02, uint32_t)
