// The PS/2 transport where no control node is needed: the missing driver, a node that
// refuses every exchange, names and the driver version of a closed node.
#include "device/PS2Keyboard.h"

#include "SimDriverFixture.h"
#include "device/DeviceError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PS2KeyboardTest : public testing::Test {
protected:
    std::unique_ptr<TPS2Keyboard> Keyboard(const QString& node) {
        auto keyboard =
            std::make_unique<TPS2Keyboard>(1, node, dir_.filePath(QStringLiteral("locks")));
        keyboard->SetLog(&log_);
        return keyboard;
    }

    QTemporaryDir dir_;
    TLogFile log_{QDir::tempPath()};
};

TEST_F(PS2KeyboardTest, MissingDriverIsNamedAndLeavesTheLockFree) {
    const QString node = dir_.filePath(QStringLiteral("mvkbddrv"));
    // What to do on this system, not on the one the keyboards were first made for.
    const QString DriverMissing =
        QStringLiteral("Keyboard driver is not installed.\r\nThere is no PS/2 keyboard access at "
                       "%1: install keyboard access from the Device menu, or set the node path "
                       "(\"PS2DevicePath\") in the settings.")
            .arg(node);
    const auto keyboard = Keyboard(node);
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { keyboard->Open(); }), DriverMissing);
    EXPECT_FALSE(keyboard->IsOpen());
    // A second program (or a second try once the driver is there) is not locked out.
    const auto other = Keyboard(node);
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { other->Open(); }), DriverMissing);
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { keyboard->SendFrame("\x02\x01\x9E\x9F", 3); }),
              DriverMissing);
}

TEST_F(PS2KeyboardTest, RefusedExchangeIsTriedAgainAndReported) {
    // A plain file opens like a node but refuses the exchange ioctl.
    const QString node = dir_.filePath(QStringLiteral("mvkbddrv"));
    QFile(node).open(QIODevice::WriteOnly);
    const auto keyboard = Keyboard(node);
    QStringList lines;
    log_.SetOnLog([&](const QString& line) { lines << line; });

    EXPECT_EQ(ErrorOf([&] { keyboard->SendFrame(QByteArray::fromHex("02019E9F"), 3); }),
              QStringLiteral("Data write error. Error code: 25"));
    EXPECT_EQ(lines.count(QStringLiteral("[DEBUG] PS/2 -> 02 01 9E 9F")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("[ERROR] PS/2 25, Inappropriate ioctl for device")), 3);
    EXPECT_TRUE(keyboard->IsOpen());
}

TEST_F(PS2KeyboardTest, EmptyFrameGetsNoAnswer) {
    const auto keyboard = Keyboard(dir_.filePath(QStringLiteral("mvkbddrv")));
    EXPECT_EQ(keyboard->SendFrame(QByteArray(), 3), QByteArray());
    EXPECT_FALSE(keyboard->IsOpen());
}

TEST_F(PS2KeyboardTest, DriverVersionOfAClosedNodeIsNotAsked) {
    const auto keyboard = Keyboard(dir_.filePath(QStringLiteral("mvkbddrv")));
    EXPECT_EQ(keyboard->GetDriverVersion(), QStringLiteral("Driver is not loaded"));
    EXPECT_FALSE(keyboard->IsOpen());
}

TEST_F(PS2KeyboardTest, NameShowsAnUnusualNode) {
    EXPECT_EQ(Keyboard(QStringLiteral("/dev/mvkbddrv"))->GetName(),
              QStringLiteral("PS/2 keyboard by Morvena"));
    const auto keyboard = Keyboard(QStringLiteral("/tmp/sim/mvkbddrv"));
    EXPECT_EQ(keyboard->GetName(), QStringLiteral("PS/2 keyboard by Morvena (/tmp/sim/mvkbddrv)"));
    EXPECT_EQ(keyboard->GetDisplayName(), keyboard->GetName());
    EXPECT_EQ(keyboard->GetPath(), QStringLiteral("/tmp/sim/mvkbddrv"));
}

} // namespace
