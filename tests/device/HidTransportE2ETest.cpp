// What only the USB HID transport does, over tastix-sim's hidraw0: report sizes, the lock
// between running programs, permissions, a keyboard that leaves the bus while it restarts,
// and the device list.
#include "ChildProcess.h"
#include "SimDriverFixture.h"
#include "TransportHarness.h"
#include "device/DeviceAccess.h"
#include "device/DeviceError.h"
#include "device/DeviceList.h"
#include "device/KeyboardFrame.h"

#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

class HidTransport : public testing::Test {
protected:
    HidTransport() {
        log_.SetEnabled(false);
        log_.SetOnLog([this](const QString& line) { lines_ << line; });
        driver_.SetLog(&log_);
    }

    void TearDown() override { EXPECT_EQ(harness_.Stop(), QString()); }

    QString Start(const TKeyboardSetup& setup = {}) {
        const QString error = harness_.Start(setup, log_);
        driver_.SetDevice(harness_.Device());
        return error;
    }

    THidKeyboard& Keyboard() const { return harness_.Keyboard(); }
    QString Path() const { return harness_.Server().HidPath(); }
    // Another THidKeyboard on the same node and lock folder, as a second program has.
    THidKeyboard Other() const { return THidKeyboard(1, Path(), QString(), harness_.LockDir()); }

    QStringList Lines(const QString& prefix) const {
        QStringList lines;
        for (const QString& line : lines_)
            if (line.startsWith(prefix))
                lines << line;
        return lines;
    }

    THidNodeHarness harness_;
    TLogFile log_{QDir::tempPath()};
    QStringList lines_;
    TKeyboardDriver driver_;
};

TEST_F(HidTransport, ReportsOfNineBytes) {
    ASSERT_EQ(Start(), QString());
    // Mode query: a 4-byte request in one buffer of exactly the report's 9 bytes, a 6-byte
    // answer (LEN 3) in one report of 9 bytes.
    EXPECT_EQ(Keyboard().SendFrame(TKeyboardFrame::Encode(Hex("9F")), 3), Hex("02039F00019D"));
    EXPECT_EQ(Keyboard().FeatureReportLength(), 9);
    EXPECT_EQ(Lines(QStringLiteral("[DEBUG] USB ")),
              QStringList({QStringLiteral("[DEBUG] USB -> 00 02 01 9F 9E 00 00 00 00"),
                           QStringLiteral("[DEBUG] USB <- 00 02 03 9F 00 01 9D 00 00")}));

    // Two data bytes (LEN 4): the 7-byte frame fits into one report, a second is read anyway.
    driver_.SetMode(amLoader, dmData);
    driver_.WritePage(0, Hex("A1B2") + QByteArray(254, '\x33'));
    EXPECT_EQ(driver_.ReadMemory(0, 2), Hex("A1B2"));
    // Device information: a 14-byte answer over two reports.
    EXPECT_EQ(driver_.GetDeviceInfo().Version, TSimState::Default().LoaderInfo.Version());
    // A 128-byte block: a 134-byte request in 17 reports, the 133-byte answer in 17.
    EXPECT_EQ(driver_.ReadMemory(0, 128), Hex("A1B2") + QByteArray(126, '\x33'));
}

TEST_F(HidTransport, ReportsOfSixtyFourBytes) {
    ASSERT_EQ(Start({{}, -1, 64}), QString());
    driver_.SetMode(amLoader, dmData);
    EXPECT_EQ(Keyboard().FeatureReportLength(), 64);
    QByteArray page(256, '\0');
    for (int i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>(255 - i);
    driver_.WritePage(512, page);
    EXPECT_EQ(driver_.ReadMemory(512, 128) + driver_.ReadMemory(640, 128), page);
    // The dumps show the memory commands' headers and hold the layout bytes out.
    EXPECT_EQ(Lines(QStringLiteral("[DEBUG] USB -> 00 02 83 9C 00 02 (58 bytes held out)")).size(),
              1);
    EXPECT_EQ(Lines(QStringLiteral("[DEBUG] USB -> 00 (63 bytes held out)")).size(), 2 * 2);
    EXPECT_EQ(Lines(QStringLiteral("[DEBUG] USB <- 00 02 82 9D 00 (59 bytes held out)")).size(), 2);
    for (const QString& line : Lines(QStringLiteral("[DEBUG] USB ")))
        EXPECT_FALSE(line.contains(QStringLiteral("FE FD FC"))) << line.toStdString();
}

TEST_F(HidTransport, ReportsOfTwoBytesNeverCarryAnAnswer) {
    // One byte per report is never enough for the answer's LEN byte.
    ASSERT_EQ(Start({{}, -1, 2}), QString());
    EXPECT_EQ(ErrorOf<EFrameException>([&] { driver_.ReadMode(); }),
              QStringLiteral("Insufficient frame length"));
    EXPECT_EQ(Lines(QStringLiteral("[ERROR] Frame error: Insufficient frame length")).size(), 3);
    EXPECT_EQ(Lines(QStringLiteral("[DEBUG] USB -> ")).size(), 3 * 4);
}

TEST_F(HidTransport, SecondProgramIsRefusedAtOnce) {
    ASSERT_EQ(Start(), QString());
    Keyboard().Open();
    EXPECT_EQ(TChildProcess::Run([&] {
                  THidKeyboard other = Other();
                  other.Open();
                  return QStringLiteral("opened");
              }),
              QStringLiteral("Device is already in use"));

    // The second program's device list leaves the keyboard out and logs why.
    const QString childLog = TChildProcess::Run([&] {
        TLogFile log(QDir::tempPath());
        log.SetEnabled(false);
        QStringList lines;
        log.SetOnLog([&](const QString& line) { lines << line; });
        TKeyboardDevices devices;
        TDeviceSources sources;
        sources.LockDir = harness_.LockDir();
        sources.Enumerate = [&] {
            return QList<THidDeviceEntry>{{Path(), QString()}};
        };
        UpdateKeyboardDevices(devices, sources, log);
        return QStringLiteral("%1 devices; ").arg(devices.Count()) + lines.join(QLatin1Char('|'));
    });
    EXPECT_EQ(childLog, QStringLiteral("1 devices; [ERROR] Device is already in use"));

    // Once closed, it is free for the other program.
    Keyboard().Close();
    EXPECT_EQ(TChildProcess::Run([&] {
                  THidKeyboard other = Other();
                  return QString::fromLatin1(
                      other.SendFrame(TKeyboardFrame::Encode(Hex("9F")), 3).toHex());
              }),
              QStringLiteral("02039f00019d"));
}

TEST_F(HidTransport, LockOfAKilledProgramIsTakenOver) {
    ASSERT_EQ(Start(), QString());
    const auto holder = TChildProcess::Hold([&] {
        static THidKeyboard other = Other();
        other.Open();
        return QStringLiteral("open");
    });
    ASSERT_EQ(holder->Report(), QStringLiteral("open"));
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { Keyboard().Open(); }),
              QStringLiteral("Device is already in use"));
    holder->Kill();
    EXPECT_EQ(driver_.ReadMode().AppMode, amProgram);
}

TEST_F(HidTransport, NodeWithoutReadPermissionNamesTheUdevRule) {
    ASSERT_EQ(Start(), QString());
    // tastix-sim checks the mode bits for every caller, root as well.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::WriteOwner));
    const QString message = ErrorOf<ENoPermission>([&] { Keyboard().Open(); });
    EXPECT_THAT(message.toStdString(), HasSubstr(Path().toStdString() + ": Permission denied."));
    EXPECT_THAT(message.toStdString(),
                HasSubstr("sudo install -m 644 data/udev/70-tastix-keyboards.rules "
                          "/etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo "
                          "udevadm trigger"));
    // The lock went back with the failure.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(driver_.ReadMode().AppMode, amProgram);
}

TEST_F(HidTransport, SetPathKeepsOrClosesTheDevice) {
    ASSERT_EQ(Start(), QString());
    Keyboard().Open();
    Keyboard().SetPath(Path());
    EXPECT_TRUE(Keyboard().IsOpen());
    Keyboard().SetPath(harness_.Server().MountPoint() + QStringLiteral("/hidraw1"));
    EXPECT_FALSE(Keyboard().IsOpen());
    // The old path's lock went with it.
    THidKeyboard other = Other();
    EXPECT_NO_THROW(other.Open());
}

TEST_F(HidTransport, DeviceLeavingTheBusIsReopenedForTheNextCommand) {
    ASSERT_EQ(Start({{}, 300}), QString());
    // The switch to the loader is answered, then the keyboard restarts as a new device.
    EXPECT_EQ(Keyboard().SendFrame(TKeyboardFrame::Encode(Hex("9F02")), 3).size(), 5);
    EXPECT_EQ(ErrorOf<EKeyboardException>(
                  [&] { Keyboard().SendFrame(TKeyboardFrame::Encode(Hex("9F")), 3); }),
              QStringLiteral("No such device"));
    EXPECT_TRUE(Keyboard().IsOpen());
    EXPECT_EQ(driver_.ReadMode().AppMode, amLoader);
}

TEST_F(HidTransport, KeyboardBackUnderANewNodeIsFoundOnItsPort) {
    TKeyboardSetup setup;
    setup.RestartMs = 300;
    setup.Renumber = true;
    ASSERT_EQ(Start(setup), QString());
    const QString folder = harness_.Server().MountPoint() + QLatin1Char('/');
    driver_.SetMode(amLoader, dmData);
    EXPECT_EQ(Keyboard().GetPath(), folder + QStringLiteral("hidraw1"));
    EXPECT_FALSE(QFileInfo::exists(Path()));
    driver_.WritePage(1, Hex("C3D4") + QByteArray(254, '\x11'));
    EXPECT_EQ(driver_.ReadMemory(0, 2), Hex("C3D4"));

    driver_.SetMode(amProgram, dmData);
    EXPECT_EQ(Keyboard().GetPath(), folder + QStringLiteral("hidraw2"));
    EXPECT_EQ(driver_.ReadMode().AppMode, amProgram);
    // Nothing was lost to the vanished nodes.
    EXPECT_EQ(Lines(QStringLiteral("[ERROR] ")), QStringList());
}

TEST_F(HidTransport, DeviceThatStaysAwayIsReportedAfterTheReconnectTime) {
    ASSERT_EQ(Start({{}, 5000}), QString());
    Keyboard().SetReconnectTimeout(300);
    Keyboard().SendFrame(TKeyboardFrame::Encode(Hex("9F02")), 3);
    // The reopening's own error leaves: the node is not there.
    EXPECT_EQ(ErrorOf<EKeyboardException>(
                  [&] { Keyboard().SendFrame(TKeyboardFrame::Encode(Hex("9F")), 3); }),
              Path() + QStringLiteral(": No such file or directory"));
    EXPECT_FALSE(Keyboard().IsOpen());
}

// A keyboard restarting into its other application leaves the bus for its restart time.
// The driver lets go of the node before the restart, and the transport waits for the keyboard
// to come back when it opens again; without that wait a restart longer than the 500 ms switch
// delay would burn every attempt.
class HidRestart : public HidTransport, public testing::WithParamInterface<int> {};

TEST_P(HidRestart, ModeSwitchesOutlastTheRestart) {
    ASSERT_EQ(Start({{}, GetParam()}), QString());
    driver_.SetMode(amLoader, dmData);
    driver_.SetMode(amProgram, dmData);
    EXPECT_EQ(driver_.ReadMode().AppMode, amProgram);
    // No poll was lost to the vanished device.
    EXPECT_EQ(Lines(QStringLiteral("[ERROR] SetMode error: ")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Restarts, HidRestart, testing::Values(1000, 2000),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "ms";
                         });

TEST_F(HidTransport, WithoutWaitingARestartOfTwoSecondsLosesEveryAttempt) {
    // What the wait mends: the transport reopens once, the node is not back yet, and the
    // driver's next attempts fail at once on the missing node.
    ASSERT_EQ(Start({{}, 2000}), QString());
    Keyboard().SetReconnectTimeout(0);
    EXPECT_EQ(ErrorOf([&] { driver_.SetMode(amLoader, dmData); }),
              QStringLiteral("Timeout setting keyboard mode"));
    const QString missing = QStringLiteral("[ERROR] SetMode error: ") + Path() +
                            QStringLiteral(": No such file or directory");
    EXPECT_EQ(Lines(QStringLiteral("[ERROR] SetMode error: ")),
              QStringList({missing, missing, missing}));
}

TEST_F(HidTransport, DeviceListTakesNamedNodes) {
    ASSERT_EQ(Start(), QString());
    TKeyboardDevices devices;
    TDeviceSources sources;
    sources.PS2NodePath = QStringLiteral("/dev/mvkbddrv");
    sources.LockDir = harness_.LockDir();
    sources.Enumerate = [] {
        return QList<THidDeviceEntry>();
    };
    sources.Names = {Path(), QStringLiteral("ps2:") + harness_.Server().PS2Path(),
                     Path().toUpper()};
    UpdateKeyboardDevices(devices, sources, log_);

    ASSERT_EQ(devices.Count(), 3) << lines_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(devices.Items(1)->GetName(), Path());
    EXPECT_EQ(devices.Items(1)->GetDisplayName(), QStringLiteral("Tastix simulated keyboard"));
    EXPECT_EQ(devices.Items(2)->GetPath(), harness_.Server().PS2Path());
    EXPECT_EQ(devices.FindByName(Path().toUpper()), devices.Items(1));
    // The scan left nothing open.
    THidKeyboard other = Other();
    EXPECT_NO_THROW(other.Open());
}

} // namespace
