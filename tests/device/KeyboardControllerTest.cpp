// Keyboard indicators through LED class devices laid out in a temporary folder as sysfs
// lays them out.
#include "device/KeyboardController.h"

#include "SimDriverFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests build LED folders with brightness files in a temporary tree, point a
// TKeyboardController at them, and check which keyboards it finds, which flags it reads and what
// it writes back. AddKeyboard creates the three lock LEDs of one keyboard through AddLed, and
// Brightness reads a value back after the controller has written it. Whatever tree a test needs is
// laid out before its controller is built. Some tests name the LED folder directly, others start
// from a HID device or a hidraw node and leave finding the LEDs to the controller.
class KeyboardControllerTest : public testing::Test {
protected:
    // "<dir>/<keyboard>::<led>/brightness" holding `value`.
    void AddLed(const QString& dir, const QString& keyboard, const char* led, const char* value) {
        const QString ledDir =
            QDir(dir).filePath(keyboard + QStringLiteral("::") + QLatin1String(led));
        // Creates the missing parents too, the leds folder included; opening the file below would
        // not create any folder.
        QDir().mkpath(ledDir);
        QFile file(QDir(ledDir).filePath(QStringLiteral("brightness")));
        file.open(QIODevice::WriteOnly);
        // The local QFile flushes and closes when it goes out of scope, so the value is on disk
        // once AddLed returns.
        file.write(value);
    }

    // The values come in the order caps, num, scroll. All three have the same type, so the
    // compiler won't notice a swap: "0", "1", "0" is Num Lock alone.
    void AddKeyboard(const QString& dir, const QString& keyboard, const char* caps, const char* num,
                     const char* scroll) {
        AddLed(dir, keyboard, "capslock", caps);
        AddLed(dir, keyboard, "numlock", num);
        AddLed(dir, keyboard, "scrolllock", scroll);
    }

    // Looks only below Leds(), not in the sys/devices tree of the HID test. Trimming makes "1" and
    // "1\n" compare equal, and a file that can't be opened gives an empty array, which matches
    // neither "0" nor "1".
    QByteArray Brightness(const QString& keyboard, const char* led) const {
        QFile file(QDir(Leds()).filePath(keyboard + QStringLiteral("::") + QLatin1String(led) +
                                         QStringLiteral("/brightness")));
        file.open(QIODevice::ReadOnly);
        return file.readAll().trimmed();
    }

    // The fixture only names this folder. It comes into being with the first AddLed, and
    // NoKeyboardsIsAnError relies on it being absent.
    QString Leds() const { return dir_.filePath(QStringLiteral("leds")); }

    QTemporaryDir dir_;
    TLogFile log_{QDir::tempPath()};
};

// As text "input10" sorts before "input2", and it is also created first, so only a numeric
// comparison gives the expected order. The flags differ between the two keyboards, which shows
// whose are read: input2 has Caps Lock and Scroll Lock on, input10 has nothing on.
TEST_F(KeyboardControllerTest, KeyboardsInNumericOrderAndTheFirstOnesFlags) {
    AddKeyboard(Leds(), QStringLiteral("input10"), "0", "0", "0");
    AddKeyboard(Leds(), QStringLiteral("input2"), "1\n", "0\n", "1\n");
    // Two folders that must not add a keyboard: one without the "::" separator, one for an LED
    // that is none of the three locks.
    QDir().mkpath(QDir(Leds()).filePath(QStringLiteral("phy0-led")));
    QDir().mkpath(QDir(Leds()).filePath(QStringLiteral("input2::kana")));

    const TKeyboardController controller({Leds()}, &log_);
    EXPECT_EQ(controller.Keyboards(),
              QStringList({QStringLiteral("input2"), QStringLiteral("input10")}));
    EXPECT_EQ(controller.GetIndicators(),
              TKeyboardController::CapsLockOn | TKeyboardController::ScrollLockOn);
}

// input3 sorts before input5, so the failing keyboard is handled first and input5 proves that the
// loop goes on. It is also the keyboard that SetIndicators addresses at the end.
TEST_F(KeyboardControllerTest, SetAllSkipsAKeyboardThatRefuses) {
    AddKeyboard(Leds(), QStringLiteral("input3"), "0", "0", "0");
    AddKeyboard(Leds(), QStringLiteral("input5"), "0", "0", "0");
    // A brightness that is a folder cannot be written, even by root.
    QFile::remove(QDir(Leds()).filePath(QStringLiteral("input3::numlock/brightness")));
    QDir().mkpath(QDir(Leds()).filePath(QStringLiteral("input3::numlock/brightness")));
    QStringList lines;
    log_.SetOnLog([&](const QString& line) { lines << line; });

    TKeyboardController controller({Leds()}, &log_);
    controller.SetIndicatorsAll(TKeyboardController::NumLockOn | TKeyboardController::CapsLockOn);
    EXPECT_EQ(Brightness(QStringLiteral("input5"), "capslock"), "1");
    EXPECT_EQ(Brightness(QStringLiteral("input5"), "numlock"), "1");
    EXPECT_EQ(Brightness(QStringLiteral("input5"), "scrolllock"), "0");
    EXPECT_EQ(Brightness(QStringLiteral("input3"), "capslock"), "1");
    // One line for the call and one for the refused file: the writes that succeed leave no trace
    // in the log.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("[DEBUG] TKeyboardController.SetIndicatorsAll"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[ERROR] ") + Leds() +
                                    QStringLiteral("/input3::numlock/brightness: ")));

    // Setting only the first keyboard raises what SetIndicatorsAll logged.
    EXPECT_NE(ErrorOf([&] { controller.SetIndicators(0); }), QString());
}

// Building a controller on a missing folder succeeds; the error comes with the first read and
// names the folder searched.
TEST_F(KeyboardControllerTest, NoKeyboardsIsAnError) {
    const TKeyboardController controller({Leds()}, &log_);
    EXPECT_EQ(ErrorOf([&] { controller.GetIndicators(); }),
              QStringLiteral("No keyboard indicators found in ") + Leds());
}

TEST_F(KeyboardControllerTest, HidDeviceReachesTheLedsOfItsUsbDevice) {
    // The feature reports go through interface 1, the keyboard with its LEDs is interface 0.
    const QString usbDevice = dir_.filePath(QStringLiteral("sys/devices/usb1/1-1"));
    AddKeyboard(usbDevice + QStringLiteral("/1-1:1.0/0003:04B4:0100.0004/input/input9"),
                QStringLiteral("input9"), "0", "1", "0");
    // Both interfaces share the parent folder 1-1. From here the search has to climb two levels,
    // out of the HID device and out of interface 1-1:1.1, before it can descend to input9.
    const QString hidDevice = usbDevice + QStringLiteral("/1-1:1.1/0003:04B4:0100.0005");
    QDir().mkpath(hidDevice + QStringLiteral("/hidraw/hidraw3"));
    // Another USB device's keyboard stays out.
    AddKeyboard(dir_.filePath(QStringLiteral("sys/devices/usb1/1-2/1-2:1.0/0003:046D:C31C.0001/"
                                             "input/input3")),
                QStringLiteral("input3"), "1", "1", "1");
    // sysfs reaches the HID device through the hidraw node's "device" link.
    const QString link = dir_.filePath(QStringLiteral("device"));
    // The link sits in the root of the temporary tree, so the climb must start from its target.
    // The link's own parent holds both USB devices.
    ASSERT_TRUE(QFile::link(hidDevice, link));

    const TKeyboardController controller = TKeyboardController::ForHidDevice(link);
    EXPECT_EQ(controller.Keyboards(), QStringList(QStringLiteral("input9")));
    // If input3 leaked in, it would sort before input9 and its three lit LEDs would show up here.
    EXPECT_EQ(controller.GetIndicators(), TKeyboardController::NumLockOn);
}

TEST_F(KeyboardControllerTest, NodeThatIsNoDeviceHasNoLeds) {
    // A FUSE node is a plain file: no device number leads to sysfs.
    const QString node = dir_.filePath(QStringLiteral("hidraw0"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    QFile(node).open(QIODevice::WriteOnly);
    EXPECT_EQ(ErrorOf([&] { TKeyboardController::ForHidraw(node).GetIndicators(); }),
              QStringLiteral("No keyboard indicators found in ") + node);
}

} // namespace
