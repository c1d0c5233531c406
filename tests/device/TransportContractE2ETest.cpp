// One contract for every transport: the in-process simulator, THidKeyboard over tastix-sim's
// hidraw0 and TPS2Keyboard over its mvkbddrv. The same protocol driver runs the same cases
// over each; only what a transport does with a keyboard that does not answer differs.
#include "SimDriverFixture.h"
#include "TransportHarness.h"
#include "device/DeviceError.h"

#include <gtest/gtest.h>

namespace {

// One instance serves one case. The driver's log lines gather in lines_, which is never cleared
// within a case, so later counts include the earlier lines.
template <class THarness> class TransportContract : public testing::Test {
protected:
    // The counting cases need the callback to receive lines although the log is disabled.
    TransportContract() {
        log_.SetEnabled(false);
        log_.SetOnLog([this](const QString& line) { lines_ << line; });
        driver_.SetLog(&log_);
    }

    // Stop also reports a simulator that ended early, exited with an error or stayed mounted, so a
    // case can still fail here. After a failed start it returns an empty text, and that failure is
    // not reported twice.
    void TearDown() override { EXPECT_EQ(harness_.Stop(), QString()); }

    // Starts the keyboard and hands its transport to the driver.
    QString Start(const TKeyboardSetup& setup = {}) {
        const QString error = harness_.Start(setup, log_);
        // The harness makes its transport even when the start failed, so the caller must assert on
        // the returned text before using the driver.
        driver_.SetDevice(harness_.Device());
        return error;
    }

    int LinesStartingWith(const QString& prefix) const {
        return static_cast<int>(
            std::count_if(lines_.begin(), lines_.end(),
                          [&](const QString& line) { return line.startsWith(prefix); }));
    }

    THarness harness_;
    TLogFile log_{QDir::tempPath()};
    QStringList lines_;
    TKeyboardDriver driver_;
};

// The last branch takes whatever the first two do not match, so a harness added to Transports
// needs its own branch to get its own name.
struct TransportNames {
    template <class T> static std::string GetName(int) {
        if constexpr (std::is_same_v<T, TInProcessHarness>)
            return "InProcess";
        else if constexpr (std::is_same_v<T, THidNodeHarness>)
            return "HidNode";
        else
            return "PS2Node";
    }
};

using Transports = testing::Types<TInProcessHarness, THidNodeHarness, TPS2NodeHarness>;
TYPED_TEST_SUITE(TransportContract, Transports, TransportNames);

void ExpectInfo(const TDeviceInfo& info, const TSimDeviceInfo& expected) {
    EXPECT_EQ(info.MajorVersion, expected.MajorVersion);
    EXPECT_EQ(info.MinorVersion, expected.MinorVersion);
    EXPECT_EQ(info.MemSize, expected.MemSize);
    EXPECT_EQ(info.Model, expected.Model);
    EXPECT_EQ(info.LayerCount, expected.LayerCount);
    EXPECT_EQ(info.PosCount, expected.PosCount);
    // The simulated keyboard may leave out its key count; the driver is then expected to report 0.
    EXPECT_EQ(info.KeyCount, expected.KeyCount.value_or(0));
    EXPECT_EQ(info.Track1, expected.Track1);
    EXPECT_EQ(info.Track2, expected.Track2);
    EXPECT_EQ(info.Track3, expected.Track3);
}

TYPED_TEST(TransportContract, DeviceInformationOfProgramAndLoader) {
    ASSERT_EQ(this->Start(), QString());
    const TSimState state = TSimState::Default();
    ExpectInfo(this->driver_.GetDeviceInfo(), state.ProgramInfo);
    ExpectInfo(this->driver_.GetLoaderInfo(), state.LoaderInfo);
    ExpectInfo(this->driver_.GetProgramInfo(), state.ProgramInfo);
}

TYPED_TEST(TransportContract, ModeSwitches) {
    ASSERT_EQ(this->Start(), QString());
    const auto expectMode = [&](TAppMode appMode, TDataMode dataMode) {
        const TKeyboardMode mode = this->driver_.ReadMode();
        EXPECT_EQ(mode.AppMode, appMode);
        EXPECT_EQ(mode.DataMode, dataMode);
        EXPECT_TRUE(mode.ProgramValid);
    };
    expectMode(amProgram, dmData);
    this->driver_.SetMode(amLoader, dmData);
    expectMode(amLoader, dmData);
    this->driver_.SetMode(amLoader, dmProgram);
    expectMode(amLoader, dmProgram);
    this->driver_.SetDataMode(dmData);
    expectMode(amLoader, dmData);
    this->driver_.SetMode(amProgram, dmData);
    expectMode(amProgram, dmData);
}

TYPED_TEST(TransportContract, WholeMemoryWriteAndReadBack) {
    ASSERT_EQ(this->Start(), QString());
    this->driver_.SetMode(amLoader, dmData);
    const int memSize = this->driver_.GetDeviceInfo().MemSize;
    ASSERT_GT(memSize, 0);
    // Every byte differs from its neighbours and from the same offset of other pages.
    QByteArray image(memSize, '\0');
    // 7 * 256 is a multiple of 256, so i * 7 alone would repeat every 256 bytes. Adding i / 256
    // shifts the pattern: offset 0 holds 0, offset 256 holds 1.
    for (int i = 0; i < memSize; ++i)
        image[i] = static_cast<char>(i * 7 + i / 256);

    const int pageSize = this->driver_.GetPageSize();
    // The counter must be wider than the 16-bit address: at a memory size of 65536 a 16-bit
    // counter would wrap to 0 and never end the loop.
    for (int address = 0; address < memSize; address += pageSize)
        this->driver_.WritePage(static_cast<uint16_t>(address), image.mid(address, pageSize));
    QByteArray readBack;
    const int blockSize = this->driver_.GetBlockSize();
    // Blocks are read at full length, so the comparison needs a memory size that is a multiple of
    // the block size.
    for (int address = 0; address < memSize; address += blockSize)
        readBack += this->driver_.ReadMemory(static_cast<uint16_t>(address), blockSize);
    EXPECT_EQ(readBack, image);
    this->driver_.SetMode(amProgram, dmData);
    EXPECT_EQ(this->driver_.ReadMode().AppMode, amProgram);
}

TYPED_TEST(TransportContract, DamagedAnswersAreRetriedUpToTheLimit) {
    ASSERT_EQ(this->Start({{QStringLiteral("damaged:4")}}), QString());
    // One command makes three attempts, logs each failure and then raises the error, which uses up
    // three of the four damaged answers.
    EXPECT_EQ(ErrorOf<EFrameException>([&] { this->driver_.GetDeviceInfo(); }),
              QStringLiteral("CRC error"));
    EXPECT_EQ(this->LinesStartingWith(QStringLiteral("[ERROR] Frame error: CRC error")), 3);
    // The fourth damaged answer costs the next command one retry.
    ExpectInfo(this->driver_.GetDeviceInfo(), TSimState::Default().ProgramInfo);
    EXPECT_EQ(this->LinesStartingWith(QStringLiteral("[ERROR] Frame error: CRC error")), 4);
}

TYPED_TEST(TransportContract, DeviceErrorsAreRetriedUpToTheLimit) {
    ASSERT_EQ(this->Start({{QStringLiteral("error:4")}}), QString());
    // Stays 0, and so fails the check below, if no device error is raised.
    int64_t code = 0;
    try {
        this->driver_.ReadMode();
    } catch (const EDeviceError& e) {
        code = e.ErrorCode;
    }
    EXPECT_EQ(code, 115);
    const QString line = QStringLiteral("[ERROR] Device error: 00000073, Invalid keyboard state");
    EXPECT_EQ(this->LinesStartingWith(line), 3);
    // The fourth error answer meets this command's first attempt and the second attempt succeeds,
    // so the count goes from 3 to 4.
    EXPECT_EQ(this->driver_.ReadMode().AppMode, amProgram);
    EXPECT_EQ(this->LinesStartingWith(line), 4);
}

TYPED_TEST(TransportContract, SilentKeyboardFailsTheCommandNotTheTransport) {
    constexpr int silentExchanges = 3;
    ASSERT_EQ(this->Start({{QStringLiteral("silent:%1").arg(silentExchanges)}}), QString());
    // The driver does not retry a transport failure; a transport that tries again itself
    // (PS/2) spends the silence within one command.
    constexpr int failingCommands =
        (silentExchanges + TypeParam::ExchangesPerFrame - 1) / TypeParam::ExchangesPerFrame;
    // The division rounds up: (3 + 1 - 1) / 1 = 3 failing commands at one exchange per frame, (3 +
    // 3 - 1) / 3 = 1 at three. As 3 is a multiple of both, the silence ends together with a
    // command and the next one is answered.
    for (int i = 0; i < failingCommands; ++i)
        EXPECT_EQ(ErrorOf<EKeyboardException>([&] { this->driver_.ReadMode(); }),
                  TypeParam::NoAnswerText());
    EXPECT_EQ(this->driver_.ReadMode().AppMode, amProgram);
}

TYPED_TEST(TransportContract, KeyboardPluggedInLateIsWaitedFor) {
    ASSERT_EQ(this->Start({{QStringLiteral("unplug:2")}}), QString());
    this->driver_.WaitForKeyboard(10000);
    // Only a lower bound is checked, so the transports may differ in how many attempts fail before
    // the keyboard is there.
    EXPECT_GE(this->LinesStartingWith(QStringLiteral("[ERROR] WaitForKeyboard: ")), 1);
    ExpectInfo(this->driver_.GetDeviceInfo(), TSimState::Default().ProgramInfo);
}

} // namespace
