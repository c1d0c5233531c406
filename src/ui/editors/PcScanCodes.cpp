#include "ui/editors/PcScanCodes.h"

#include <QKeyEvent>
#include <QList>

namespace {

constexpr quint32 XkbOffset = 8;
constexpr quint16 Extended = 0xE000;

struct TKeycodeEntry {
    quint32 Evdev;
    quint16 ScanCode; // 0xE0xx for extended keys
};

// Linux evdev key codes (linux/input-event-codes.h) and the scan codes the PC keyboard's
// messages report for them: set 1 numbering, 0xE0 for the extended keys. NumLock reports as
// extended and Pause as plain 0x45, the way keyboard messages give them.
// clang-format off
constexpr TKeycodeEntry KeycodeTable[] = {
    {1, 0x01},   {2, 0x02},   {3, 0x03},   {4, 0x04},   {5, 0x05},   {6, 0x06},
    {7, 0x07},   {8, 0x08},   {9, 0x09},   {10, 0x0A},  {11, 0x0B},  {12, 0x0C},  {13, 0x0D},
    {14, 0x0E},  {15, 0x0F},  {16, 0x10},  {17, 0x11},  {18, 0x12},  {19, 0x13},  {20, 0x14},
    {21, 0x15},  {22, 0x16},  {23, 0x17},  {24, 0x18},  {25, 0x19},  {26, 0x1A},  {27, 0x1B},
    {28, 0x1C},  {29, 0x1D},  {30, 0x1E},  {31, 0x1F},  {32, 0x20},  {33, 0x21},  {34, 0x22},
    {35, 0x23},  {36, 0x24},  {37, 0x25},  {38, 0x26},  {39, 0x27},  {40, 0x28},  {41, 0x29},
    {42, 0x2A},  {43, 0x2B},  {44, 0x2C},  {45, 0x2D},  {46, 0x2E},  {47, 0x2F},  {48, 0x30},
    {49, 0x31},  {50, 0x32},  {51, 0x33},  {52, 0x34},  {53, 0x35},  {54, 0x36},  {55, 0x37},
    {56, 0x38},  {57, 0x39},  {58, 0x3A},  {59, 0x3B},  {60, 0x3C},  {61, 0x3D},  {62, 0x3E},
    {63, 0x3F},  {64, 0x40},  {65, 0x41},  {66, 0x42},  {67, 0x43},  {68, 0x44},
    {69, Extended | 0x45},    // NumLock
    {70, 0x46},  {71, 0x47},  {72, 0x48},  {73, 0x49},  {74, 0x4A},  {75, 0x4B},  {76, 0x4C},
    {77, 0x4D},  {78, 0x4E},  {79, 0x4F},  {80, 0x50},  {81, 0x51},  {82, 0x52},  {83, 0x53},
    {86, 0x56},               // the key between left Shift and Z on ISO keyboards
    {87, 0x57},  {88, 0x58},
    {96, Extended | 0x1C},    // keypad Enter
    {97, Extended | 0x1D},    // right Ctrl
    {98, Extended | 0x35},    // keypad /
    {99, Extended | 0x37},    // Print Screen
    {100, Extended | 0x38},   // right Alt
    {102, Extended | 0x47},   {103, Extended | 0x48},  {104, Extended | 0x49},
    {105, Extended | 0x4B},   {106, Extended | 0x4D},  {107, Extended | 0x4F},
    {108, Extended | 0x50},   {109, Extended | 0x51},  {110, Extended | 0x52},
    {111, Extended | 0x53},
    {113, Extended | 0x20},   // mute
    {114, Extended | 0x2E},   // volume down
    {115, Extended | 0x30},   // volume up
    {116, Extended | 0x5E},   // power
    {119, 0x45},              // Pause
    {125, Extended | 0x5B},   // left Windows key
    {126, Extended | 0x5C},   // right Windows key
    {127, Extended | 0x5D},   // menu key
    {128, Extended | 0x68},   // browser stop
    {140, Extended | 0x21},   // calculator
    {142, Extended | 0x5F},   // sleep
    {143, Extended | 0x63},   // wake
    {155, Extended | 0x6C},   // mail
    {156, Extended | 0x66},   // browser favourites
    {157, Extended | 0x6B},   // my computer
    {158, Extended | 0x6A},   // browser back
    {159, Extended | 0x69},   // browser forward
    {163, Extended | 0x19},   // next track
    {164, Extended | 0x22},   // play / pause
    {165, Extended | 0x10},   // previous track
    {166, Extended | 0x24},   // stop
    {172, Extended | 0x32},   // browser home
    {173, Extended | 0x67},   // browser refresh
    {217, Extended | 0x65},   // browser search
    {226, Extended | 0x6D},   // media select
};
// clang-format on

constexpr quint32 KeyDown = 0x100;
constexpr quint32 KeyUp = 0x101;
constexpr quint32 SysKeyDown = 0x104;
constexpr quint32 SysKeyUp = 0x105;
constexpr quint32 ExtendedBit = 1u << 24;
constexpr quint32 PreviousStateBit = 1u << 30;

} // namespace

std::optional<QByteArray> PcScanCodeOfKeycode(quint32 xkbKeycode) {
    if (xkbKeycode < XkbOffset)
        return std::nullopt;
    const quint32 evdev = xkbKeycode - XkbOffset;
    for (const TKeycodeEntry& entry : KeycodeTable) {
        if (entry.Evdev != evdev)
            continue;
        QByteArray code;
        if (entry.ScanCode & Extended)
            code.append(char(0xE0));
        code.append(static_cast<char>(entry.ScanCode & 0xFF));
        return code;
    }
    return std::nullopt;
}

std::optional<TKeyMessage> KeyMessageOf(const QKeyEvent& event) {
    const auto scanCode = PcScanCodeOfKeycode(event.nativeScanCode());
    if (!scanCode)
        return std::nullopt;
    const bool down = event.type() == QEvent::KeyPress;
    // Alt held makes a system key message, as the PC keyboard's messages do.
    const bool system = event.modifiers().testFlag(Qt::AltModifier);
    TKeyMessage message;
    message.Message = down ? (system ? SysKeyDown : KeyDown) : (system ? SysKeyUp : KeyUp);
    message.Param = 1; // repeat count
    message.Param |= static_cast<quint32>(static_cast<quint8>(scanCode->back())) << 16;
    if (scanCode->size() == 2)
        message.Param |= ExtendedBit;
    if (!down || event.isAutoRepeat())
        message.Param |= PreviousStateBit;
    return message;
}

QList<quint32> KnownEvdevKeycodes() {
    QList<quint32> codes;
    for (const TKeycodeEntry& entry : KeycodeTable)
        codes << entry.Evdev;
    return codes;
}
