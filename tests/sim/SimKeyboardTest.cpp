/*
 * Checks the keyboard object that puts the simulator behind the interface a driver uses. Frames
 * pass through SendFrame to a shared simulator and its answers come back unchanged, while silence,
 * a restart or a pulled plug turns into an EKeyboardException. The tests keep their own pointers
 * to the simulator and the clock, so they can cause a fault or let a restart end between two
 * sends.
 */
#include "sim/SimKeyboard.h"

#include "SimTestSupport.h"
#include "device/DeviceError.h"

namespace {

class SimKeyboard : public ::testing::Test {
protected:
    // The order of these members matters: the simulator is built from the clock and the keyboard
    // from the simulator.
    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> sim = std::make_shared<TKeyboardSimulator>(clock);
    TSimKeyboard keyboard{sim, 7};

    // Turns both outcomes into text, so that one comparison covers an error message or an answer.
    // Other exception types pass through and fail the test.
    QString SendError(const QByteArray& request) {
        try {
            keyboard.SendFrame(request, 3);
        } catch (const EKeyboardException& e) {
            return e.Message();
        }
        return QStringLiteral("(answered)");
    }
};

TEST_F(SimKeyboard, HandsFramesToTheSimulator) {
    EXPECT_EQ(keyboard.GetID(), 7);
    EXPECT_EQ(keyboard.GetDisplayName(), QStringLiteral("Virtual keyboard"));
    EXPECT_EQ(keyboard.GetName(), QStringLiteral("sim"));
    EXPECT_FALSE(keyboard.IsOpen());
    EXPECT_EQ(keyboard.SendFrame(Bytes({0x02, 0x01, 0x9F, 0x9E}), 3),
              Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
    // Nobody called Open: the first send opened the keyboard.
    EXPECT_TRUE(keyboard.IsOpen());
    // Damaged answers are passed on as they are: judging them is the driver's work.
    sim->DamageChecksums(1);
    EXPECT_EQ(keyboard.SendFrame(Bytes({0x02, 0x01, 0x9F, 0x9E}), 3),
              Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D ^ 0x5A}));
}

TEST_F(SimKeyboard, SilenceIsAKeyboardNotConnected) {
    sim->SetSilent(true);
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("Keyboard not connected"));
    sim->SetSilent(false);
    keyboard.SendFrame(Bytes({0x02, 0x02, 0x9F, 0x02, 0x9F}), 3);
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("Keyboard not connected"));
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("(answered)"));
    // An empty frame is refused with its own message even though the keyboard would answer.
    EXPECT_EQ(SendError(QByteArray()), QStringLiteral("Empty data"));
}

TEST_F(SimKeyboard, AnUnpluggedKeyboardCannotBeOpenedUntilItIsBack) {
    keyboard.Open();
    sim->Unplug();
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("Keyboard not connected"));
    // The failed send also closes the keyboard; the next successful one opens it again.
    EXPECT_FALSE(keyboard.IsOpen());
    EXPECT_THROW(keyboard.Open(), EKeyboardException);
    sim->PlugIn();
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("(answered)"));
    EXPECT_TRUE(keyboard.IsOpen());
}

TEST_F(SimKeyboard, KeyboardUnpluggedForSomeAttemptsComesBack) {
    sim->UnplugFor(2);
    EXPECT_THROW(keyboard.Open(), EKeyboardException);
    // The second look plugs it in; it answers once it has booted.
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("Keyboard not connected"));
    EXPECT_TRUE(sim->Plugged());
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(SendError(Bytes({0x02, 0x01, 0x9F, 0x9E})), QStringLiteral("(answered)"));
}

} // namespace
