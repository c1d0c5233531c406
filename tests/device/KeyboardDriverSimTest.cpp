// The driver against the simulated keyboard: retries, mode switches, memory and limits.
#include "SimDriverFixture.h"
#include "device/DeviceError.h"

#include <gmock/gmock.h>

namespace {

const QString CrcError = QStringLiteral("CRC error");
const QString FrameErrorLine = QStringLiteral("[ERROR] Frame error: CRC error");
// SetMode logs this when a request meets a silent keyboard, so counting these lines tells how many
// of its attempts were lost that way.
const QString NotConnectedLine = QStringLiteral("[ERROR] SetMode error: Keyboard not connected");

// The limit counts failures, not repeats. With the default of three, two bad answers still leave a
// third request that succeeds, while three bad ones use up the limit and the exception reaches the
// caller.
TEST_F(SimDriverTest, DamagedAnswersAreRetriedUpToTheLimit) {
    simulator_->DamageChecksums(2);
    EXPECT_EQ(RequestsDuring([&] { EXPECT_EQ(driver_.GetDeviceInfo().Model, 1); }), 3);
    EXPECT_EQ(LogCount(FrameErrorLine), 2);

    logLines_.clear();
    simulator_->DamageChecksums(3);
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf<EFrameException>([&] { driver_.GetDeviceInfo(); }), CrcError);
              }),
              3);
    EXPECT_EQ(LogCount(FrameErrorLine), 3);

    // A limit of one means no repeat at all: the first failure is final.
    driver_.SetMaxFrameErrors(1);
    simulator_->DamageChecksums(1);
    EXPECT_EQ(RequestsDuring([&] { EXPECT_THROW(driver_.ReadMode(), EFrameException); }), 1);
}

TEST_F(SimDriverTest, DeviceErrorsAreRetriedUpToTheLimit) {
    simulator_->AnswerDeviceError(115, 3);
    int64_t code = 0;
    EXPECT_EQ(RequestsDuring([&] {
                  try {
                      driver_.ReadMode();
                  } catch (const EDeviceError& e) {
                      code = e.ErrorCode;
                  }
              }),
              3);
    EXPECT_EQ(code, 115);
    EXPECT_EQ(LogCount(QStringLiteral("[ERROR] Device error: 00000073, Invalid keyboard state")),
              3);
}

TEST_F(SimDriverTest, FrameAndDeviceErrorsCountSeparately) {
    // Two damaged error answers, then two clean error answers: four failures in a row, yet
    // neither counter reaches three.
    simulator_->AnswerDeviceError(8, 4);
    // The first two of the four error answers are damaged as well. A bad checksum is found before
    // the error code is looked at, so those two count as frame errors: 2 + 2 failures and 1 good
    // answer make 5 requests.
    simulator_->DamageChecksums(2);
    EXPECT_EQ(RequestsDuring([&] { EXPECT_NO_THROW(driver_.GetDeviceInfo()); }), 5);
    EXPECT_EQ(LogCount(FrameErrorLine), 2);
    EXPECT_EQ(logLines_.filter(QStringLiteral("[ERROR] Device error: ")).size(), 2);
}

// SendFrame takes an attempt count of its own, so repeating a silent exchange in the driver as
// well would multiply the waiting.
TEST_F(SimDriverTest, TransportFailureIsNotRetried) {
    simulator_->SetSilent(true);
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf<EKeyboardException>([&] { driver_.GetDeviceInfo(); }),
                            QStringLiteral("Keyboard not connected"));
              }),
              1);
}

TEST_F(SimDriverTest, SwitchToLoaderWaitsForRestart) {
    const int64_t start = clock_->NowMs();
    // A switch takes three requests, against one when the mode is already right. The 500 ms are
    // the default switch delay, spent on the test clock.
    EXPECT_EQ(RequestsDuring([&] { driver_.SetMode(amLoader, dmData); }), 3);
    EXPECT_EQ(clock_->NowMs() - start, 500);
    EXPECT_EQ(simulator_->AppMode(), smLoader);

    // program info and loader info are each read in their own application
    EXPECT_EQ(driver_.GetDeviceInfo().VersionText, QStringLiteral("2.6"));
    EXPECT_EQ(driver_.GetDeviceInfo().KeyCount, 64);
    // GetProgramInfo starts the program to ask it and leaves it running, so the GetDeviceInfo that
    // gave 64 keys in the loader then reports 0. Versions hold the major number in the high byte:
    // 3.0 is 0x0300.
    EXPECT_EQ(driver_.GetProgramInfo().VersionText, QStringLiteral("3.0"));
    EXPECT_EQ(driver_.GetProgramVersion(), 0x0300);
    EXPECT_EQ(driver_.GetDeviceInfo().KeyCount, 0);
    EXPECT_EQ(driver_.GetModel(), 1);
    EXPECT_EQ(driver_.GetLoaderInfo().Version, 0x0206);
}

TEST_F(SimDriverTest, DataModeSwitchDoesNotRestart) {
    driver_.SetMode(amLoader, dmData);
    const int64_t start = clock_->NowMs();
    // The loader keeps running here, so no restart is waited for and the clock stands still.
    // SetDataMode sends one request when the mode already fits and two when it must change it.
    EXPECT_EQ(RequestsDuring([&] { driver_.SetMode(amLoader, dmProgram); }), 3);
    EXPECT_EQ(clock_->NowMs(), start);
    EXPECT_EQ(driver_.ReadMemory(0, 6), QByteArray("Tastix"));

    EXPECT_EQ(RequestsDuring([&] { driver_.SetDataMode(dmData); }), 2);
    EXPECT_EQ(RequestsDuring([&] { driver_.SetDataMode(dmData); }), 1);
    EXPECT_EQ(simulator_->DataMode(), sdData);
    EXPECT_EQ(RequestsDuring([&] { driver_.SetMode(amLoader, dmData); }), 1);
}

TEST_F(SimDriverTest, RestartLongerThanDelayCostsEveryAttempt) {
    // The switch delay ends after 500 ms, 300 ms before the keyboard is back. All three attempts
    // meet silence, then SetMode reports its own time-out text instead of the transport error.
    simulator_->SetRestartMs(800);
    EXPECT_EQ(ErrorOf([&] { driver_.SetMode(amLoader, dmData); }),
              QStringLiteral("Timeout setting keyboard mode"));
    EXPECT_EQ(LogCount(NotConnectedLine), 3);
}

TEST_F(SimDriverTest, LongerDelayOutwaitsSlowRestart) {
    simulator_->SetRestartMs(800);
    driver_.SetModeSwitchDelay(1000);
    driver_.SetMode(amLoader, dmData);
    EXPECT_EQ(LogCount(NotConnectedLine), 0);
}

TEST_F(SimDriverTest, SilenceDuringRestartCostsOneAttempt) {
    // with latency the first poll still meets the restarting keyboard: that attempt is lost,
    // the next mode command finds the keyboard up again.
    simulator_->SetRestartMs(700);
    simulator_->SetLatencyMs(150);
    driver_.SetMode(amLoader, dmData);
    EXPECT_EQ(simulator_->AppMode(), smLoader);
    EXPECT_EQ(LogCount(NotConnectedLine), 1);
}

TEST_F(SimDriverTest, KeyboardThatStaysInItsModeTimesOut) {
    // Unlike a silent keyboard, this one answers but keeps its old mode, so each attempt polls
    // until the mode time-out of 3000 ms. The three ignored commands match the three attempts.
    simulator_->IgnoreModeCommands(3);
    const int64_t start = clock_->NowMs();
    EXPECT_EQ(ErrorOf([&] { driver_.SetMode(amLoader, dmData); }),
              QStringLiteral("Timeout setting keyboard mode"));
    // Three attempts, each the switch delay and a little more than the mode time-out.
    EXPECT_GE(clock_->NowMs() - start, 3 * (500 + 3000));
    EXPECT_EQ(simulator_->AppMode(), smProgram);
}

TEST_F(SimDriverTest, UnusedModeBitsAreIgnored) {
    simulator_->SetUnusedModeBits(100);
    driver_.SetMode(amLoader, dmProgram);
    const TKeyboardMode mode = driver_.ReadMode();
    // Value still contains the unused bits, so mode checks must go through the decoded fields and
    // not compare Value with a fixed number.
    EXPECT_EQ(mode.Value, 0xDF);
    EXPECT_EQ(mode.AppMode, amLoader);
    EXPECT_EQ(mode.DataMode, dmProgram);
    EXPECT_TRUE(mode.ProgramValid);
}

// ReadMemory tolerates a surplus byte but not a missing one: 129 received bytes are cut to the 128
// asked for, 127 are refused.
TEST_F(SimDriverTest, AnswersOfTheWrongLength) {
    simulator_->ResizeAnswers(-1, 1);
    EXPECT_EQ(ErrorOf([&] { driver_.GetDeviceInfo(); }), QStringLiteral("Invalid frame length"));
    // A ninth byte from a program that reports no key count is taken for one.
    simulator_->ResizeAnswers(1, 1);
    EXPECT_EQ(driver_.GetDeviceInfo().KeyCount, 0xEE);
    driver_.SetMode(amLoader, dmData);
    simulator_->ResizeAnswers(1, 1);
    EXPECT_EQ(driver_.ReadMemory(0, 128), QByteArray(128, '\0'));
    simulator_->ResizeAnswers(-1, 1);
    EXPECT_EQ(
        ErrorOf([&] { driver_.ReadMemory(0, 128); }),
        QStringLiteral("Invalid data size received.\r\nRequested size: 128, received size: 127"));
}

// The result says whether the program was running before the call, not whether it runs now. From
// the loader the call returns false although the switch succeeds, so a caller must look at mode,
// which holds the state afterwards.
TEST_F(SimDriverTest, TrySetProgramModeReportsOnlyAnAlreadyRunningProgram) {
    TKeyboardMode mode;
    EXPECT_TRUE(driver_.TrySetProgramMode(mode));
    EXPECT_EQ(mode.AppMode, amProgram);

    driver_.SetMode(amLoader, dmData);
    EXPECT_FALSE(driver_.TrySetProgramMode(mode));
    EXPECT_EQ(mode.AppMode, amProgram);
    EXPECT_TRUE(mode.ProgramValid);
    EXPECT_EQ(simulator_->AppMode(), smProgram);
}

class SimDriverBlankProgram : public SimDriverTest {
protected:
    // Static because it supplies the base constructor's argument, before this object exists.
    // Program memory full of 0xFF, the erased state, makes the keyboard report an invalid program.
    static TSimState BlankProgram() {
        TSimState state = TSimState::Default();
        state.ProgramMemory.fill('\xFF');
        return state;
    }
    SimDriverBlankProgram() : SimDriverTest(BlankProgram()) {}
};

TEST_F(SimDriverBlankProgram, ProgramModeIsRefused) {
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf([&] { driver_.SetMode(amProgram, dmData); }),
                            QStringLiteral("Keyboard program is invalid or corrupted"));
              }),
              3);

    TKeyboardMode mode;
    // False again, as for a switch that worked; ProgramValid and AppMode tell the two cases apart.
    EXPECT_FALSE(driver_.TrySetProgramMode(mode));
    EXPECT_FALSE(mode.ProgramValid);
    EXPECT_EQ(mode.AppMode, amLoader);
}

TEST_F(SimDriverTest, WaitForKeyboardRetriesUntilTimeout) {
    simulator_->Unplug();
    const int64_t start = clock_->NowMs();
    // The call can run past its time-out: tries at 0, 500, 1000, 1500, 2000 and 2500 ms give six
    // log lines and 2500 ms for a limit of 2000.
    EXPECT_THROW(driver_.WaitForKeyboard(2000), EKeyboardException);
    EXPECT_EQ(clock_->NowMs() - start, 2500);
    EXPECT_EQ(LogCount(QStringLiteral("[ERROR] WaitForKeyboard: Keyboard not connected")), 6);

    simulator_->PlugIn();
    EXPECT_EQ(RequestsDuring([&] { driver_.WaitForKeyboard(2000); }), 2);
}

TEST_F(SimDriverTest, ShortReadsFail) {
    // the size travels as one byte: 300 asks for 44, 256 for none
    driver_.SetMode(amLoader, dmData);
    EXPECT_EQ(
        ErrorOf([&] { driver_.ReadMemory(0, 300); }),
        QStringLiteral("Invalid data size received.\r\nRequested size: 300, received size: 44"));
    EXPECT_EQ(
        ErrorOf([&] { driver_.ReadMemory(0, 256); }),
        QStringLiteral("Invalid data size received.\r\nRequested size: 256, received size: 0"));
    EXPECT_EQ(driver_.ReadMemory(32768 - 128, 128).size(), 128);
    // past the end the keyboard refuses the parameters
    EXPECT_THROW(driver_.ReadMemory(32768 - 64, 128), EDeviceError);
}

TEST_F(SimDriverTest, PayloadLimitIsCheckedBeforeSending) {
    driver_.SetMode(amLoader, dmData);
    // Three more bytes count towards the limit along with the data: 253 + 3 = 256 is refused
    // without a request, 252 + 3 = 255 just fits. The keyboard's own refusal is a device error, so
    // that command is sent three times.
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf([&] { driver_.WriteMemory(0, QByteArray(253, 'x')); }),
                            QStringLiteral("Frame length cannot exceed 255"));
              }),
              0);
    // 252 bytes go out; this keyboard buffers only one block and refuses them
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf([&] { driver_.WriteMemory(0, QByteArray(252, 'x')); }),
                            QStringLiteral("00000004, Invalid command parameter value"));
              }),
              3);
}

// A note takes three bytes and the limit is checked in whole notes: 254 / 3 = 84 passes and leaves
// two odd bytes for the keyboard to refuse, while 255 / 3 = 85 is stopped in the driver.
TEST_F(SimDriverTest, NoteLimits) {
    const QByteArray melody(252, '\x10'); // 84 notes
    driver_.PlayNotes(melody);
    EXPECT_EQ(simulator_->Melodies(), QList<QByteArray>{melody});

    // 254 bytes still go out (the keyboard refuses a partial note); 255 do not
    EXPECT_EQ(
        RequestsDuring([&] { EXPECT_THROW(driver_.PlayNotes(QByteArray(254, 1)), EDeviceError); }),
        3);
    EXPECT_EQ(RequestsDuring([&] {
                  EXPECT_EQ(ErrorOf([&] { driver_.PlayNotes(QByteArray(255, 1)); }),
                            QStringLiteral("Notes count cannot exceed 84"));
              }),
              0);
}

class SimDriverShorted : public SimDriverTest {
protected:
    static TSimState Shorted() {
        TSimState state = TSimState::Default();
        // Bit n stands for row or column n: 0x8001 marks rows 0 and 15, 0x04 marks column 2.
        state.ShortedRows = 0x8001;
        state.ShortedColumns = 0x04;
        return state;
    }
    SimDriverShorted() : SimDriverTest(Shorted()) {}
};

// The check leaves the keyboard in the loader; a caller that wants the program back must switch
// again.
TEST_F(SimDriverShorted, CheckShortingsRunsInTheLoader) {
    const TShortings shortings = driver_.CheckShortings();
    EXPECT_EQ(simulator_->AppMode(), smLoader);
    EXPECT_TRUE(shortings.Rows[0]);
    EXPECT_TRUE(shortings.Rows[15]);
    EXPECT_TRUE(shortings.Columns[2]);
    EXPECT_EQ(shortings.RowCount, 2);
    EXPECT_EQ(shortings.ColumnCount, 1);
    EXPECT_TRUE(driver_.HasShortings());
}

TEST_F(SimDriverTest, NoShortings) {
    EXPECT_FALSE(driver_.HasShortings());
}

struct TVersionCase {
    uint8_t major;
    uint8_t minor;
    bool canCheck;
};

class SimDriverVersions : public SimDriverTest, public testing::WithParamInterface<TVersionCase> {
protected:
    static TSimState WithVersion(const TVersionCase& version) {
        TSimState state = TSimState::Default();
        state.ProgramInfo.MajorVersion = version.major;
        state.ProgramInfo.MinorVersion = version.minor;
        return state;
    }
    // GetParam is static and its value is set before the fixture is built, so it can be used for
    // the base constructor's argument.
    SimDriverVersions() : SimDriverTest(WithVersion(GetParam())) {}
};

TEST_P(SimDriverVersions, CanCheckShortings) {
    // major and minor are compared each on its own, so 3.0 answers false
    EXPECT_EQ(driver_.CanCheckShortings(driver_.GetProgramInfo()), GetParam().canCheck);
}

// The cases pin both limits, major 2 and minor 6: 2.5 fails by its minor number and 1.9 by its
// major.
INSTANTIATE_TEST_SUITE_P(Programs, SimDriverVersions,
                         testing::Values(TVersionCase{2, 6, true}, TVersionCase{2, 9, true},
                                         TVersionCase{2, 5, false}, TVersionCase{1, 9, false},
                                         TVersionCase{3, 0, false}));

class SimDriverFullMemory : public SimDriverTest {
protected:
    static TSimState FullMemory() {
        // A reported size of 0: the whole 64 KiB address space.
        TSimState state = TSimState::Default();
        state.ProgramInfo.MemSize = state.LoaderInfo.MemSize = 0;
        state.LayoutMemory = QByteArray(65536, '\0');
        state.ProgramMemory = QByteArray(65536, '\x4C');
        return state;
    }
    SimDriverFullMemory() : SimDriverTest(FullMemory()) {}
};

TEST_F(SimDriverFullMemory, SweepsWholeAddressSpace) {
    QByteArray image(65536, '\0');
    // i * 7 alone repeats every 256 bytes, so a page written to the wrong place would go unseen; i
    // / 256 makes the pages differ. Byte 0 of page 1 is 1792 + 1 = 1793, stored as 1.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7 + i / 256);

    driver_.SetMode(amLoader, dmData);
    const int pages = image.size() / driver_.GetPageSize();
    // A page goes out as two blocks of 128 bytes, so 256 pages take 512 requests. The last page
    // address, 255 * 256 = 65280, still fits in uint16_t.
    EXPECT_EQ(RequestsDuring([&] {
                  for (int page = 0; page < pages; ++page)
                      driver_.WritePage(static_cast<uint16_t>(page * 256),
                                        image.mid(page * 256, 256));
              }),
              2 * pages);
    EXPECT_EQ(simulator_->State().LayoutMemory, image);

    QByteArray read;
    const int blocks = image.size() / driver_.GetBlockSize();
    EXPECT_EQ(RequestsDuring([&] {
                  for (int block = 0; block < blocks; ++block)
                      read += driver_.ReadMemory(static_cast<uint16_t>(block * 128), 128);
              }),
              blocks);
    EXPECT_EQ(read, image);
}

TEST_F(SimDriverFullMemory, LastPageWrapsToAddressZero) {
    driver_.SetMode(amLoader, dmData);
    // WritePage fills the 200 bytes up to 256. The first 128 reach the end of memory, 65408 + 128
    // = 65536, which is 0 in 16 bits, so the other 128 land at addresses 0 to 127.
    driver_.WritePage(65408, QByteArray(200, '\x5A'));
    const QByteArray memory = simulator_->State().LayoutMemory;
    EXPECT_EQ(memory.mid(65408), QByteArray(128, '\x5A'));
    // the second half: 72 data bytes, then the erased-memory filler
    EXPECT_EQ(memory.left(72), QByteArray(72, '\x5A'));
    EXPECT_EQ(memory.mid(72, 56), QByteArray(56, '\xFF'));
    EXPECT_EQ(driver_.ReadWord(65534), 0x5A5A);
}

} // namespace
