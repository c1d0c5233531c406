// Byte-exact exchanges of the driver, against a transport that plays a fixed script.
#include "ScriptedDevice.h"
#include "TestClock.h"
#include "device/KeyboardDriver.h"
#include "support/LogFile.h"

#include <QDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// The DriverScript tests queue request and answer frames as hex on the scripted device, call the
// driver, then check what it returned or threw and often its status texts, log lines and sleeps. A
// frame is the byte 02, a length byte LEN, LEN bytes starting with the command, and a checksum
// that XORs LEN with those bytes: for 02 01 9E 9F, 01 ^ 9E = 9F. Answers carry a status byte
// behind the command, 00 for success. Expectations have to be queued before the driver call that
// uses them.
class DriverScript : public testing::Test {
protected:
    DriverScript() {
        log_.SetOnLog([this](const QString& line) { logLines_ << line; });
        driver_.SetLog(&log_);
        driver_.SetClock(clock_);
        driver_.SetOnStatus([this](const QString& text) { statuses_ << text; });
        driver_.SetDevice(device_);
    }

    TLogFile log_{QDir::tempPath()};
    QStringList logLines_;
    QStringList statuses_;
    // Stands in for real time: the delays the driver asks for end up in sleeps, in milliseconds,
    // where the mode tests compare them.
    std::shared_ptr<TTestDeviceClock> clock_ = std::make_shared<TTestDeviceClock>();
    // Shared with the driver, so a test can go on queueing exchanges after the driver has been
    // given the device.
    std::shared_ptr<TScriptedDevice> device_ = std::make_shared<TScriptedDevice>();
    // Declared last and so destroyed first, while the log it was given by pointer still exists.
    TKeyboardDriver driver_;
};

// Behind command and status come the version with its major byte first (03 00), the memory size
// with its low byte first (00 40 = 0x4000), then model, layers, track bits, positions and keys.
// Track bits 03 set Track1 and Track2 but not Track3.
TEST_F(DriverScript, ReadsDeviceInfoWithKeyCount) {
    device_->Expect("02 01 9E 9F", "02 0B 9E 00 03 00 00 40 03 04 03 06 60 B4");
    const TDeviceInfo info = driver_.GetDeviceInfo();
    EXPECT_EQ(info.Version, 0x0300);
    EXPECT_EQ(info.VersionText, QStringLiteral("3.0"));
    EXPECT_EQ(info.MajorVersion, 3);
    EXPECT_EQ(info.MinorVersion, 0);
    EXPECT_EQ(info.MemSize, 0x4000);
    EXPECT_EQ(info.Model, 3);
    EXPECT_EQ(info.LayerCount, 4);
    EXPECT_TRUE(info.Track1);
    EXPECT_TRUE(info.Track2);
    EXPECT_FALSE(info.Track3);
    EXPECT_EQ(info.PosCount, 6);
    EXPECT_EQ(info.KeyCount, 0x60);

    EXPECT_EQ(statuses_, QStringList{QStringLiteral("Reading device type")});
    // The status text is logged as well as passed to the callback. Numbers appear in decimal, so
    // version 0x0300 reads 768 and key count 0x60 reads 96.
    const QStringList expected = {
        QStringLiteral("[DEBUG] TKeyboardDriver.GetDeviceInfo"),
        QStringLiteral("[DEBUG] Reading device type"),
        QStringLiteral("[DEBUG] DeviceInfo.Version: (768)"),
        QStringLiteral("[DEBUG] DeviceInfo.VersionText: (3.0)"),
        QStringLiteral("[DEBUG] DeviceInfo.MajorVersion: (3)"),
        QStringLiteral("[DEBUG] DeviceInfo.MinorVersion: (0)"),
        QStringLiteral("[DEBUG] DeviceInfo.MemSize: (16384)"),
        QStringLiteral("[DEBUG] DeviceInfo.Model: (3)"),
        QStringLiteral("[DEBUG] DeviceInfo.LayerCount: (4)"),
        QStringLiteral("[DEBUG] DeviceInfo.PosCount: (6)"),
        QStringLiteral("[DEBUG] DeviceInfo.KeyCount: (96)"),
        QStringLiteral("[DEBUG] DeviceInfo.Track1: (True)"),
        QStringLiteral("[DEBUG] DeviceInfo.Track2: (True)"),
        QStringLiteral("[DEBUG] DeviceInfo.Track3: (False)"),
    };
    EXPECT_EQ(logLines_, expected);
}

// LEN 0B is the full answer. LEN 0A lacks only the key count, which is then 0; LEN 09 lacks the
// position count too and is refused. Track bits 04 stand for Track3 alone.
TEST_F(DriverScript, DeviceInfoLengthLimits) {
    device_->Expect("02 01 9E 9F", "02 0A 9E 00 02 06 00 20 01 02 04 08 BF");
    const TDeviceInfo info = driver_.GetDeviceInfo();
    EXPECT_EQ(info.KeyCount, 0);
    EXPECT_EQ(info.Track3, true);
    EXPECT_EQ(info.PosCount, 8);

    device_->Expect("02 01 9E 9F", "02 09 9E 00 02 06 00 20 01 02 04 B4");
    try {
        driver_.GetDeviceInfo();
        FAIL() << "short answer accepted";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid frame length"));
    }
}

// Addresses and words travel low byte first: 256 goes out as 00 01, and the answer bytes CD AB
// become 0xABCD. A read names its size in a last byte, 80 for 128. A write sends none, its size
// follows from LEN: 6 - 1 command byte - 2 address bytes = 3 data bytes.
TEST_F(DriverScript, MemoryCommandFrames) {
    device_->Expect("02 04 9D 00 01 80 18", "02 02 9D 00 9F");
    // a read that brings nothing back names both sizes
    try {
        driver_.ReadMemory(256, 128);
        FAIL() << "short read accepted";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data size received.\r\n"
                                              "Requested size: 128, received size: 0"));
    }

    device_->Expect("02 04 9D 34 12 02 BD", "02 04 9D 00 CD AB FF");
    EXPECT_EQ(driver_.ReadWord(0x1234), 0xABCD);

    device_->Expect("02 06 9C 80 FF 01 02 03 E5", "02 02 9C 00 9E");
    driver_.WriteMemory(0xFF80, QByteArray::fromHex("010203"));
    EXPECT_EQ(statuses_.last(), QStringLiteral("Memory write, address: 65408, size: 3"));
}

// In a mode byte, 02 stands for the loader and 10 for program memory. The answer to the switch
// command only acknowledges it, so the driver queries until the mode byte shows the loader.
TEST_F(DriverScript, ModeSwitchToLoaderRestartsKeyboard) {
    device_
        ->Expect("02 01 9F 9E", "02 03 9F 00 01 9D") // program running
        .Expect("02 02 9F 02 9F", "02 02 9F 00 9D")  // switch to the loader
        .Expect("02 01 9F 9E", "02 03 9F 00 01 9D")  // not yet
        .Expect("02 01 9F 9E", "02 03 9F 00 03 9F"); // loader, data memory
    driver_.SetMode(amLoader, dmData);
    // The switch delay of 500 ms comes before the first poll, and 100 ms pass before the second
    // one because the first still showed the old mode.
    EXPECT_THAT(clock_->sleeps, ElementsAre(500, 100));
    EXPECT_EQ(statuses_.at(1), QStringLiteral("Reading mode: work mode, layout memory"));
    EXPECT_EQ(statuses_.at(2), QStringLiteral("Switching keyboard to loader mode, layout memory"));
    EXPECT_EQ(statuses_.last(), QStringLiteral("Reading mode: loader mode, layout memory"));
}

// The command byte 12 combines loader (02) and program memory (10). The application stays the
// same, so the keyboard does not restart and the poll follows without a delay.
TEST_F(DriverScript, DataModeSwitchWithinLoaderDoesNotWait) {
    device_->Expect("02 01 9F 9E", "02 03 9F 00 03 9F")
        .Expect("02 02 9F 12 8F", "02 02 9F 00 9D")
        .Expect("02 01 9F 9E", "02 03 9F 00 13 8F");
    driver_.SetMode(amLoader, dmProgram);
    EXPECT_TRUE(clock_->sleeps.empty());
}

// Mode 21 has both 01 and 20 set, and both validity flags come out true. Neither call sends a mode
// command, since the program already runs on layout memory.
TEST_F(DriverScript, ModeAlreadySetSendsOnlyTheQuery) {
    device_->Expect("02 01 9F 9E", "02 03 9F 00 21 BD");
    driver_.SetMode(amProgram, dmData);

    device_->Expect("02 01 9F 9E", "02 03 9F 00 21 BD");
    TKeyboardMode mode;
    EXPECT_TRUE(driver_.TrySetProgramMode(mode));
    EXPECT_EQ(mode.Value, 0x21);
    EXPECT_TRUE(mode.LayoutValid);
    EXPECT_TRUE(mode.ProgramValid);
}

// The keyboard acknowledges the switch but still answers 02, the loader without a valid program.
// SetMode then gives up at once instead of using its remaining attempts.
TEST_F(DriverScript, InvalidProgramEndsSwitchAfterFirstModeCommand) {
    device_->Expect("02 01 9F 9E", "02 03 9F 00 02 9E")
        .Expect("02 02 9F 00 9D", "02 02 9F 00 9D")
        .Expect("02 01 9F 9E", "02 03 9F 00 02 9E");
    try {
        driver_.SetMode(amProgram, dmData);
        FAIL() << "switched to a missing program";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Keyboard program is invalid or corrupted"));
    }

    // the trying variant reports it through the mode instead
    device_->Expect("02 01 9F 9E", "02 03 9F 00 02 9E")
        .Expect("02 02 9F 00 9D", "02 02 9F 00 9D")
        .Expect("02 01 9F 9E", "02 03 9F 00 00 9C");
    // Mode 00 says that the program application was reached although its program is marked
    // invalid, so AppMode alone does not tell success.
    TKeyboardMode mode;
    EXPECT_FALSE(driver_.TrySetProgramMode(mode));
    EXPECT_FALSE(mode.ProgramValid);
    EXPECT_EQ(mode.AppMode, amProgram);
}

// The unanswered switch command uses up the first of two attempts and is logged, then the command
// is sent again without a new query. The switch arrives at 01, but without the 20 bit seen in
// ModeAlreadySetSendsOnlyTheQuery the result is still false.
TEST_F(DriverScript, SilenceCostsOneModeAttempt) {
    driver_.SetModeAttempts(2);
    device_->Expect("02 01 9F 9E", "02 03 9F 00 03 9F")
        .ExpectSilence("02 02 9F 00 9D")
        .Expect("02 02 9F 00 9D", "02 02 9F 00 9D")
        .Expect("02 01 9F 9E", "02 03 9F 00 01 9D");
    TKeyboardMode mode;
    EXPECT_FALSE(driver_.TrySetProgramMode(mode));
    EXPECT_EQ(mode.AppMode, amProgram);
    EXPECT_TRUE(
        logLines_.contains(QStringLiteral("[ERROR] SetMode error: Keyboard not connected")));
}

// Mode 13 is the loader on program memory. Asking for dmProgram ends after the query; asking for
// dmData sends 02, which keeps the loader and drops 10. No query follows to confirm it.
TEST_F(DriverScript, SetDataModeWritesOnlyWhenDifferent) {
    device_->Expect("02 01 9F 9E", "02 03 9F 00 13 8F");
    driver_.SetDataMode(dmProgram);

    device_->Expect("02 01 9F 9E", "02 03 9F 00 13 8F").Expect("02 02 9F 02 9F", "02 02 9F 00 9D");
    driver_.SetDataMode(dmData);
    EXPECT_TRUE(clock_->sleeps.empty());
}

// The mode query comes first; the keyboard is already in the loader, so no switch command follows.
// Rows fill two bytes from the lowest bit up: 81 gives rows 1 and 8, 40 gives 8 + 6 + 1 = 15. The
// third byte holds the columns: 05 gives 1 and 3.
TEST_F(DriverScript, ShortingsBits) {
    device_->Expect("02 01 9F 9E", "02 03 9F 00 03 9F")
        .Expect("02 01 A1 A0", "02 05 A1 00 81 40 05 60");
    const TShortings shortings = driver_.CheckShortings();
    EXPECT_EQ(shortings.Raw, (std::array<uint8_t, 3>{0x81, 0x40, 0x05}));
    std::vector<int> rows, columns;
    for (int i = 0; i < 16; ++i)
        if (shortings.Rows[i])
            rows.push_back(i + 1);
    for (int i = 0; i < 8; ++i)
        if (shortings.Columns[i])
            columns.push_back(i + 1);
    EXPECT_THAT(rows, ElementsAre(1, 8, 15));
    EXPECT_THAT(columns, ElementsAre(1, 3));
    EXPECT_EQ(shortings.RowCount, 3);
    EXPECT_EQ(shortings.ColumnCount, 2);
    EXPECT_TRUE(shortings.Shorted);
    EXPECT_TRUE(driver_.IsShorted(shortings));
    EXPECT_FALSE(driver_.IsShorted(TShortings{}));
    EXPECT_EQ(statuses_.last(), QStringLiteral("Checking shorting rows and columns"));
}

// The note bytes go out unchanged behind the command A0, so LEN is 1 + 3 = 4.
TEST_F(DriverScript, PlayNotesFrame) {
    device_->Expect("02 04 A0 3C 10 7F F7", "02 02 A0 00 A2");
    driver_.PlayNotes(QByteArray::fromHex("3C107F"));
    EXPECT_EQ(statuses_, QStringList{QStringLiteral("Test sound")});
}

// The checksum 00 is wrong (02 ^ 9E = 9C), which makes a frame error. In the other answer the
// checksum fits and status 08 makes a device error. With a limit of 3 each, a shared counter would
// stop at the third request, and counters reset by the other kind of error would allow a sixth.
TEST_F(DriverScript, AlternatingErrorsUseSeparateCounters) {
    // frame, device, frame, device: the fifth request is the last one allowed
    device_->Expect("02 01 9E 9F", "02 02 9E 00 00")
        .Expect("02 01 9E 9F", "02 02 9E 08 94")
        .Expect("02 01 9E 9F", "02 02 9E 00 00")
        .Expect("02 01 9E 9F", "02 02 9E 08 94")
        .Expect("02 01 9E 9F", "02 02 9E 08 94");
    try {
        driver_.GetDeviceInfo();
        FAIL() << "errors not raised";
    } catch (const EDeviceError& e) {
        EXPECT_EQ(e.ErrorCode, 8);
    }
    // The last device error is logged before it is raised, hence three lines for it and two for
    // the frame errors.
    EXPECT_EQ(logLines_.filter(QStringLiteral("[ERROR] Frame error: CRC error")).size(), 2);
    EXPECT_EQ(logLines_
                  .filter(QStringLiteral(
                      "[ERROR] Device error: 00000008, Command is not supported by device"))
                  .size(),
              3);
}

// Each setting is first moved off its default, so the checks prove that SetDefaults restores them
// and not merely that the constructor set them.
TEST(Driver, DefaultsAndMissingDevice) {
    TKeyboardDriver driver;
    driver.SetModeSwitchDelay(1);
    driver.SetModeAttempts(0);
    driver.SetMaxFrameErrors(9);
    driver.SetMaxDeviceErrors(9);
    driver.SetModeTimeout(1);
    driver.SetDefaults();
    EXPECT_EQ(driver.ModeSwitchDelay(), 500);
    EXPECT_EQ(driver.ModeAttempts(), 3);
    EXPECT_EQ(driver.MaxFrameErrors(), 3);
    EXPECT_EQ(driver.MaxDeviceErrors(), 3);
    EXPECT_EQ(driver.ModeTimeout(), 3000);
    EXPECT_EQ(driver.GetPageSize(), 256);
    EXPECT_EQ(driver.GetBlockSize(), 128);
    try {
        driver.GetDevice();
        FAIL() << "no device, no error";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Device is not assigned."));
    }
}

// Values outside the enumerations, negative ones too, give a text that contains the number instead
// of an error.
TEST(Driver, ModeTexts) {
    EXPECT_EQ(TKeyboardDriver::AppModeText(amLoader), QStringLiteral("loader mode"));
    EXPECT_EQ(TKeyboardDriver::AppModeText(2), QStringLiteral("2, unknown application mode"));
    EXPECT_EQ(TKeyboardDriver::DataModeText(dmProgram), QStringLiteral("program memory"));
    EXPECT_EQ(TKeyboardDriver::DataModeText(-1), QStringLiteral("-1, unknown data mode"));
}

} // namespace
