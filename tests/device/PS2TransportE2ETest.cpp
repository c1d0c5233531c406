// What only the PS/2 transport does, over tastix-sim's mvkbddrv: its own attempts at a
// keyboard that does not answer, the driver version, the lock between running programs.
#include "ChildProcess.h"
#include "SimDriverFixture.h"
#include "TransportHarness.h"
#include "device/DeviceError.h"
#include "device/KeyboardFrame.h"

#include <gtest/gtest.h>

namespace {

class PS2Transport : public testing::Test {
protected:
    // Lines reach the callback even while the log is disabled, and the tests rely on that.
    PS2Transport() {
        log_.SetEnabled(false);
        log_.SetOnLog([this](const QString& line) { lines_ << line; });
    }

    // Stop returns an empty text when all went well. TearDown also runs after a failed ASSERT, and
    // while log_ and lines_ still exist.
    void TearDown() override { EXPECT_EQ(harness_.Stop(), QString()); }

    QString Start(const TKeyboardSetup& setup = {}) { return harness_.Start(setup, log_); }
    TPS2Keyboard& Keyboard() const { return harness_.Keyboard(); }

    TPS2NodeHarness harness_;
    TLogFile log_{QDir::tempPath()};
    QStringList lines_;
};

TEST_F(PS2Transport, KeyboardThatNeverAnswersIsTriedThreeTimes) {
    // The keyboard stays silent for three exchanges, as many as SendFrame may try, so the first
    // call fails and the next one is answered.
    ASSERT_EQ(Start({{QStringLiteral("silent:3")}}), QString());
    const QByteArray request = TKeyboardFrame::Encode(QByteArray("\x9F", 1));
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { Keyboard().SendFrame(request, 3); }),
              QStringLiteral("Keyboard not connected"));
    const QString timedOut = QStringLiteral("[ERROR] PS/2 110, Connection timed out");
    // Comparing the whole list also proves that no fourth attempt was made.
    EXPECT_EQ(lines_, QStringList({QStringLiteral("[DEBUG] PS/2 -> 02 01 9F 9E"), timedOut,
                                   QStringLiteral("[DEBUG] PS/2 -> 02 01 9F 9E"), timedOut,
                                   QStringLiteral("[DEBUG] PS/2 -> 02 01 9F 9E"), timedOut}));

    lines_.clear();
    EXPECT_EQ(Keyboard().SendFrame(request, 3), QByteArray::fromHex("02039F00019D"));
    EXPECT_EQ(lines_.last(), QStringLiteral("[DEBUG] PS/2 <- 02 03 9F 00 01 9D"));
}

TEST_F(PS2Transport, DriverVersionOnceOpen) {
    ASSERT_EQ(Start(), QString());
    // Asking for the version does not open the node; Open must come first.
    EXPECT_EQ(Keyboard().GetDriverVersion(), QStringLiteral("Driver is not loaded"));
    Keyboard().Open();
    EXPECT_EQ(Keyboard().GetDriverVersion(), QStringLiteral("1.0.0.0"));
}

TEST_F(PS2Transport, SecondProgramIsRefusedAtOnce) {
    ASSERT_EQ(Start(), QString());
    Keyboard().Open();
    // The parent keeps its keyboard open while the child tries the same node with the same lock
    // directory. The different ID, 2, does not help the child; "opened" would come back if Open
    // did not throw.
    EXPECT_EQ(TChildProcess::Run([&] {
                  TPS2Keyboard other(2, harness_.Server().PS2Path(), harness_.LockDir());
                  other.Open();
                  return QStringLiteral("opened");
              }),
              QStringLiteral("Device is already in use"));
}

} // namespace
