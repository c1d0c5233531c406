#pragma once

#include "model/CodeTable.h"

#include <QByteArray>
#include <optional>

class QKeyEvent;

// The PC scan code of a key of the PC keyboard, as the code tables name keys: one byte, or
// 0xE0 and a byte for the extended keys. `xkbKeycode` is what QKeyEvent::nativeScanCode()
// gives under X11 and Wayland: the Linux evdev key code plus 8. Nothing for a key the PC
// keyboard does not have.
std::optional<QByteArray> PcScanCodeOfKeycode(quint32 xkbKeycode);

// The keyboard message a key event stands for (key down or up, the scan code and extended
// flag, auto-repeat as the previous key state), or nothing for a key without a PC scan code.
std::optional<TKeyMessage> KeyMessageOf(const QKeyEvent& event);

// Every evdev key code the table translates, for tests.
QList<quint32> KnownEvdevKeycodes();
