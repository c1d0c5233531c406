#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

class TLogFile;

// The indicator LEDs of the keyboards, through the LED class devices of Linux: a keyboard
// "input3" has "input3::capslock", "input3::numlock" and "input3::scrolllock", each with a
// "brightness" attribute. Flags as the keyboard protocol counts them.
class TKeyboardController {
public:
    static constexpr uint8_t ScrollLockOn = 0x01;
    static constexpr uint8_t NumLockOn = 0x02;
    static constexpr uint8_t CapsLockOn = 0x04;

    static QString DefaultLedsDir() { return QStringLiteral("/sys/class/leds"); }
    // The LEDs of the USB keyboard behind a hidraw node, found through its device number
    // (a node elsewhere, a FUSE file for one, has none).
    static TKeyboardController ForHidraw(const QString& nodePath);
    // The LEDs of the USB device that holds this HID device (a sysfs folder such as
    // ".../1-1/1-1:1.1/0003:04B4:0100.0005"): a keyboard's indicators usually belong to
    // another of its interfaces than the one that carries the feature reports.
    static TKeyboardController ForHidDevice(const QString& hidDeviceDir);

    // Looks for LED class devices in these directories.
    explicit TKeyboardController(const QStringList& ledDirs = {DefaultLedsDir()},
                                 TLogFile* log = nullptr);

    // The keyboards with indicators, in their numeric order ("input2" before "input10").
    QStringList Keyboards() const { return keyboards_; }

    // The first keyboard's flags; raises when there is none or its LEDs cannot be read.
    uint8_t GetIndicators() const;
    // Sets the first keyboard's LEDs; raises on failure.
    void SetIndicators(uint8_t flags);
    // Sets every keyboard's LEDs; a keyboard that refuses is logged and skipped.
    void SetIndicatorsAll(uint8_t flags);

private:
    TLogFile& Log() const;
    QString FirstKeyboard() const;
    void SetKeyboard(const QString& keyboard, uint8_t flags);

    // Keyboard name -> the directory holding its LED class devices.
    QMap<QString, QString> ledDirs_;
    QStringList keyboards_;
    QString searched_;
    TLogFile* log_;
};
