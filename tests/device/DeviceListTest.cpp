// Filling the device list: the PS/2 keyboard first, then the keyboards the system lists, then
// the named ones. USB keyboards that can be opened are in the e2e suite.
#include "device/DeviceList.h"

#include "SimDriverFixture.h"
#include "device/PS2Keyboard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DeviceListTest : public testing::Test {
protected:
    DeviceListTest() {
        sources_.PS2NodePath = QStringLiteral("/dev/mvkbddrv");
        sources_.LockDir = dir_.filePath(QStringLiteral("locks"));
        // Reads listed_ at the time of the call, so a test can fill it after the fixture has been
        // built.
        sources_.Enumerate = [this] {
            return listed_;
        };
        sources_.MakeSimulated = [](const TDeviceName& name, int id) -> IKeyboardDevicePtr {
            auto keyboard =
                std::make_shared<TSimKeyboard>(std::make_shared<TKeyboardSimulator>(), id);
            // A name without a path leaves the simulated keyboard's own name in place, which is
            // why a bare "sim" appears as "2 sim" in the first test.
            if (!name.Path.isEmpty())
                keyboard->SetPath(QStringLiteral("sim:") + name.Path);
            return keyboard;
        };
        log_.SetOnLog([this](const QString& line) { lines_ << line; });
    }

    // Joins identifier and name in list order, so one comparison covers the order, the numbering
    // and the names together.
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < devices_.Count(); ++i)
            names << QStringLiteral("%1 %2")
                         .arg(devices_.Items(i)->GetID())
                         .arg(devices_.Items(i)->GetName());
        return names;
    }

    void Update() { UpdateKeyboardDevices(devices_, sources_, log_); }

    QTemporaryDir dir_;
    TDeviceSources sources_;
    QList<THidDeviceEntry> listed_;
    TKeyboardDevices devices_;
    TLogFile log_{QDir::tempPath()};
    QStringList lines_;
};

TEST_F(DeviceListTest, PS2KeyboardComesFirstAndIdentifiersRestart) {
    sources_.Names = {QStringLiteral("sim"), QStringLiteral("ps2:/tmp/sim/mvkbddrv")};
    Update();
    const QStringList expected = {QStringLiteral("1 PS/2 keyboard by Morvena"),
                                  QStringLiteral("2 sim"),
                                  QStringLiteral("3 PS/2 keyboard by Morvena (/tmp/sim/mvkbddrv)")};
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(devices_.Items(0)->GetPath(), QStringLiteral("/dev/mvkbddrv"));
    EXPECT_EQ(devices_.FindByName(QStringLiteral("ps/2 KEYBOARD by morvena")), devices_.Items(0));
    // Building the list opens nothing but USB keyboards.
    EXPECT_FALSE(std::static_pointer_cast<TPS2Keyboard>(devices_.Items(0))->IsOpen());

    // Running the update again on the same list must replace its entries: had they been kept, or
    // the numbering continued, the names would no longer start at 1 and match.
    Update();
    EXPECT_EQ(Names(), expected);
}

TEST_F(DeviceListTest, KeyboardsThatCannotBeOpenedAreLoggedAndLeftOut) {
    const QString plain = dir_.filePath(QStringLiteral("hidraw1"));
    // Only creates an empty regular file. It exists and can be opened, but does not answer the
    // hidraw requests, hence the ioctl error instead of a missing file.
    QFile(plain).open(QIODevice::WriteOnly);
    const QString missing = dir_.filePath(QStringLiteral("hidraw2"));
    listed_ = {{plain, QStringLiteral("Listed keyboard")}};
    sources_.Names = {missing};
    Update();

    EXPECT_EQ(Names(), QStringList(QStringLiteral("1 PS/2 keyboard by Morvena")));
    EXPECT_EQ(lines_,
              QStringList({QStringLiteral("[ERROR] %1: Inappropriate ioctl for device").arg(plain),
                           QStringLiteral("[ERROR] %1: No such file or directory").arg(missing)}));
}

TEST_F(DeviceListTest, NamesThatAreNoDevicesAreLogged) {
    // Only "2" of these four leads to a log line. The blank name is passed over silently, and both
    // PS/2 forms mean the node that is already first in the list, so they add no second entry.
    sources_.Names = {QStringLiteral("2"), QStringLiteral(" "), QStringLiteral("ps2"),
                      QStringLiteral("ps2:/dev/mvkbddrv")};
    // With no maker set, a simulated name has to end in a logged error and not in a call to an
    // empty function.
    sources_.MakeSimulated = nullptr;
    sources_.Names << QStringLiteral("sim:kb.json");
    Update();
    EXPECT_EQ(Names(), QStringList(QStringLiteral("1 PS/2 keyboard by Morvena")));
    EXPECT_EQ(lines_,
              QStringList({QStringLiteral("[ERROR] 2: not a device path"),
                           QStringLiteral("[ERROR] sim:kb.json: no simulated keyboards here")}));
}

} // namespace
