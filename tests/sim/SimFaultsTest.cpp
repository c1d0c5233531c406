// Faults the simulator can show, each for a given number of exchanges.
#include "SimTestSupport.h"
#include "sim/KeyboardSimulator.h"

namespace {

using SimFaults = SimFixture;

const QByteArray ModeQuery = RequestFor(Bytes({0x9F}));

TEST_F(SimFaults, StuckKeyboardAcknowledgesModeCommandsAndStays) {
    sim.IgnoreModeCommands(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Send(RequestFor(Bytes({0x9F, 0x02}))), Bytes({0x02, 0x02, 0x9F, 0x00, 0x9D}));
        EXPECT_FALSE(sim.Restarting());
        EXPECT_EQ(Send(ModeQuery), Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
    }
    // Mode queries do not use the fault up.
    Send(RequestFor(Bytes({0x9F, 0x02})));
    EXPECT_TRUE(sim.Restarting());
}

TEST_F(SimFaults, AnswersOfTheWrongLengthAreWellFormed) {
    // Device information is 8 data bytes from the program: 7, then 9, then 8 again.
    sim.ResizeAnswers(-1, 1);
    const QByteArray shorter = Send(RequestFor(Bytes({0x9E})));
    sim.ResizeAnswers(1, 1);
    const QByteArray longer = Send(RequestFor(Bytes({0x9E})));
    const QByteArray normal = Send(RequestFor(Bytes({0x9E})));
    ASSERT_EQ(normal.size(), 13);
    // An answer frame has the layout of a request frame around command, error and data.
    EXPECT_EQ(shorter, RequestFor(normal.mid(2, 9)));
    EXPECT_EQ(longer.size(), 14);
    EXPECT_EQ(longer.mid(4, 8), normal.mid(4, 8));
    for (const QByteArray& answer : {shorter, longer}) {
        EXPECT_EQ(static_cast<uint8_t>(answer[1]), answer.size() - 3);
        uint8_t sum = 0;
        for (qsizetype i = 1; i + 1 < answer.size(); ++i)
            sum ^= static_cast<uint8_t>(answer[i]);
        EXPECT_EQ(sum, static_cast<uint8_t>(answer.back()));
    }
}

TEST_F(SimFaults, ModeReportsWithUnusedBitsSet) {
    sim.SetUnusedModeBits(1);
    // Mode commands carry no report and leave the fault for the next query.
    Send(RequestFor(Bytes({0x9F, 0x00})));
    EXPECT_EQ(Send(ModeQuery), Bytes({0x02, 0x03, 0x9F, 0x00, 0xCD, 0x51}));
    EXPECT_EQ(Send(ModeQuery), Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
}

TEST_F(SimFaults, SilenceForSomeExchanges) {
    sim.SilenceAnswers(2);
    EXPECT_FALSE(sim.Exchange(ModeQuery).has_value());
    EXPECT_FALSE(sim.Exchange(ModeQuery).has_value());
    EXPECT_TRUE(sim.Exchange(ModeQuery).has_value());
}

TEST_F(SimFaults, UnpluggedForSomeAttemptsThenBoots) {
    const int boots = sim.Boots();
    sim.UnplugFor(3);
    EXPECT_FALSE(sim.Exchange(ModeQuery).has_value());
    EXPECT_FALSE(sim.TryReach());
    EXPECT_EQ(sim.Boots(), boots);
    // The third attempt finds it plugged in again, booting.
    EXPECT_TRUE(sim.TryReach());
    EXPECT_EQ(sim.Boots(), boots + 1);
    EXPECT_FALSE(sim.Exchange(ModeQuery).has_value());
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(Send(ModeQuery), Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
}

TEST_F(SimFaults, EveryRestartIsANewBoot) {
    const int boots = sim.Boots();
    Send(RequestFor(Bytes({0x9F, 0x12}))); // loader: restart
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    Send(RequestFor(Bytes({0x9F, 0x02}))); // data mode only: none
    EXPECT_EQ(sim.Boots(), boots + 1);
}

TEST_F(SimFaults, RestartCanOutlastTheHostsSwitchDelay) {
    sim.SetRestartMs(2000);
    Send(RequestFor(Bytes({0x9F, 0x02})));
    clock->Advance(1999);
    EXPECT_TRUE(sim.Restarting());
    clock->Advance(1);
    EXPECT_FALSE(sim.Restarting());
}

} // namespace
