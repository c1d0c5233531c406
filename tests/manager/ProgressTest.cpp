/*
 * Checks the object through which a transfer reports its position and learns that it should end.
 * Start sets the block count, block size and caption; Step moves the position, or throws EAbort
 * once the transfer was stopped; the text getters work out size, percent and speed from that
 * state. Stop ends the current transfer, and the next Start clears it, while Abort holds through
 * later Starts until Reset. The tests move a clock of their own by hand, so timing results do not
 * depend on the machine.
 */
#include "manager/Progress.h"

#include "support/Error.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ProgressTest : public testing::Test {
protected:
    // Milliseconds. Declared before progress_, whose clock callback reads it, so it is initialised
    // first. It starts away from 0 to tell a recorded start tick from the 0 that Reset leaves.
    int64_t now_ = 10'000;
    TProgress progress_{[this] {
        return now_;
    }};
};

TEST_F(ProgressTest, StartSetsTransferAndClearsCancel) {
    // Sets the cancelled state first, so the check below shows that Start clears it.
    progress_.Stop();
    progress_.Start(512, 128, QStringLiteral("Reading layout"));
    EXPECT_TRUE(progress_.Active());
    EXPECT_FALSE(progress_.Cancelled());
    EXPECT_EQ(progress_.Caption(), QStringLiteral("Reading layout"));
    // 512 blocks of 128 bytes make 65536.
    EXPECT_EQ(progress_.SizeText(), QStringLiteral("65536 bytes"));
    EXPECT_EQ(progress_.CountText(), QStringLiteral("512"));
    EXPECT_EQ(progress_.DoneText(), QString());
    EXPECT_EQ(progress_.StartTick(), 10'000);
}

TEST_F(ProgressTest, AbortStopsEveryLaterTransferOfTheJobUntilReset) {
    progress_.Start(4, 128, QString());
    progress_.Stop();
    progress_.Start(4, 128, QString()); // a stop between transfers does not end the job
    progress_.Step(1, 128);
    progress_.Abort();
    EXPECT_THROW(progress_.Step(2, 128), EAbort);
    progress_.Start(4, 128, QString()); // an abort does
    EXPECT_THROW(progress_.Step(0, 128), EAbort);
    progress_.Reset();
    progress_.Start(4, 128, QString());
    EXPECT_NO_THROW(progress_.Step(1, 128));
}

TEST_F(ProgressTest, PercentIsTruncated) {
    // With a count of 0 the percentage must be 0 and not a division by zero.
    EXPECT_EQ(progress_.Percent(), 0); // no count yet
    progress_.Start(3, 128, QString());
    progress_.Step(1, 128);
    EXPECT_EQ(progress_.Percent(), 33);
    EXPECT_EQ(progress_.PercentText(), QStringLiteral("33 %"));
    progress_.Step(2, 128);
    // 2 of 3 is 66.67 percent; rounding would give 67.
    EXPECT_EQ(progress_.Percent(), 66);
    EXPECT_EQ(progress_.PositionText(), QStringLiteral("2"));
}

TEST_F(ProgressTest, SpeedWaitsForFirstWholeSecond) {
    progress_.Start(100, 128, QString());
    // 499 ms round to 0 seconds, so there is no speed to show yet, while the bytes done, 4 * 128 =
    // 512, are shown at once.
    now_ += 499;
    progress_.Step(4, 128);
    EXPECT_EQ(progress_.Elapsed(), 0);
    EXPECT_EQ(progress_.SpeedText(), QString());
    EXPECT_EQ(progress_.DoneText(), QStringLiteral("512 bytes"));

    now_ += 1; // 0.5 s rounds to even: still 0
    progress_.Step(5, 128);
    EXPECT_EQ(progress_.SpeedText(), QString());

    now_ += 1000; // 1.5 s rounds to 2
    progress_.Step(10, 128);
    EXPECT_EQ(progress_.Elapsed(), 2);
    EXPECT_EQ(progress_.ElapsedText(), QStringLiteral("2"));
    // The speed divides by the rounded seconds: 10 * 128 / 2 = 640. With the exact 1.5 s it would
    // be 853.
    EXPECT_EQ(progress_.SpeedText(), QStringLiteral("640 bytes/s"));
    EXPECT_EQ(progress_.ElapsedMs(), 1500);

    now_ += 1000; // 2.5 s rounds to 2 as well
    progress_.Step(11, 128);
    EXPECT_EQ(progress_.Elapsed(), 2);
    // 11 * 128 / 2 = 704, still divided by 2 although 2.5 s have passed.
    EXPECT_EQ(progress_.SpeedText(), QStringLiteral("704 bytes/s"));
}

TEST_F(ProgressTest, StepAfterStopAbortsSilently) {
    progress_.Start(10, 128, QString());
    progress_.Step(1, 128);
    progress_.Stop();
    EXPECT_FALSE(progress_.Active());
    EXPECT_EQ(progress_.ElapsedMs(), 0);
    EXPECT_THROW(progress_.Step(2, 128), EAbort);
    // The Step that threw did not store its position 2.
    EXPECT_EQ(progress_.Position(), 1);
    // the lock was released on the way out
    std::thread other([this] { progress_.SetStatusText(QStringLiteral("free")); });
    // If the throwing Step had kept the lock, the other thread would wait for it and this join
    // would never return.
    other.join();
    EXPECT_EQ(progress_.StatusText(), QStringLiteral("free"));

    // the next transfer of the same job runs again
    progress_.Start(10, 128, QString());
    EXPECT_NO_THROW(progress_.Step(2, 128));
}

TEST_F(ProgressTest, ResetKeepsCancelled) {
    progress_.Start(10, 128, QStringLiteral("Writing layout"));
    progress_.SetStatusText(QStringLiteral("Memory write"));
    progress_.Step(3, 128);
    progress_.Stop();
    progress_.Reset();
    // Reset empties texts and counters but leaves the stop in force; a later Start lifts it.
    EXPECT_TRUE(progress_.Cancelled());
    EXPECT_EQ(progress_.Caption(), QString());
    EXPECT_EQ(progress_.StatusText(), QString());
    EXPECT_EQ(progress_.SizeText(), QString());
    EXPECT_EQ(progress_.DoneText(), QString());
    EXPECT_EQ(progress_.Position(), 0);
    EXPECT_EQ(progress_.Count(), 0);
    EXPECT_EQ(progress_.StartTick(), 0);
}

TEST_F(ProgressTest, ReaderHoldingLockPausesWorkerStep) {
    progress_.Start(10, 128, QString());
    // Stop is called below while this thread holds the lock, so it must not wait for that lock.
    progress_.Lock();
    std::atomic<bool> stepped = false;
    std::thread worker([&] {
        try {
            progress_.Step(1, 128);
            stepped = true;
        } catch (const EAbort&) {
        }
    });
    // the user confirms the cancel question while the worker waits
    progress_.Stop();
    // Holds whether the worker is already waiting in Step or has not got there yet: in both cases
    // it finds the stop after the unlock and leaves through EAbort.
    EXPECT_FALSE(stepped);
    progress_.Unlock();
    worker.join();
    EXPECT_FALSE(stepped);
}

TEST(Progress, ProcessWideInstance) {
    TProgress& first = TProgress::Instance();
    EXPECT_EQ(&first, &TProgress::Instance());
    // The reference taken above is not used after this call.
    TProgress::Free();
}

} // namespace
