/*
 * Tests three sections of a layout: the magnetic stripe reader, the key lock and the scroll wheel.
 * Each goes through defaults, content, Clear and Assign, then through Check. Sections under a
 * state test are plain local objects without an owner, while those under Check are created on the
 * fixture's "Layer 1", so that messages carry the full path and the layout's ID. The three differ
 * in what Clear and Assign do to their parts, and the tests pin this down.
 */
#include "QtPrinters.h"
#include "SectionFixture.h"
#include "model/KeyLock.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"

#include <functional>

using ReaderTest = SectionTest;

TEST_F(ReaderTest, NewReaderDefaults) {
    TMSR reader;
    EXPECT_EQ(reader.Caption(), QLatin1String("Magnetic stripe reader"));
    EXPECT_TRUE(reader.LightIndication());
    EXPECT_FALSE(reader.LockOnErr());
    EXPECT_FALSE(reader.SendEnter());
    EXPECT_EQ(reader.Notes()->Caption(), QLatin1String("Sound"));
    ASSERT_EQ(reader.Tracks()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reader.Tracks()->Items(i)->Enabled());
        // Captions count from 1 while Items counts from 0, so Items(1) is "Track 2".
        EXPECT_EQ(reader.Tracks()->Items(i)->Caption(), QStringLiteral("Track %1").arg(i + 1));
    }
    // The path starts at the topmost captioned component, here the reader itself, as it has no
    // owner.
    EXPECT_EQ(reader.Tracks()->Items(1)->Suffix()->GetPath(),
              QLatin1String("Magnetic stripe reader. Track 2. Suffix"));
}

// A cleared reader is not the same as a new one: a new reader has LockOnErr off, and Clear turns
// it on.
TEST_F(ReaderTest, ClearTurnsStopOnErrorOnAndKeepsLightIndication) {
    TMSR reader;
    reader.SetSendEnter(true);
    // Set to the opposite of its default, so a Clear that restored the default would be noticed.
    reader.SetLightIndication(false);
    reader.Notes()->SetText(QStringLiteral("C1;1;1"));
    // This pointer is used again after Clear, which must therefore reset the three tracks in place
    // and not recreate them.
    TMSRTrack* track = reader.Tracks()->Items(2);
    track->SetEnabled(false);
    track->Prefix()->SetText(QStringLiteral("+A -A"));
    track->Suffix()->SetText(QStringLiteral("+B -B"));

    reader.Clear();
    EXPECT_TRUE(reader.LockOnErr());
    EXPECT_FALSE(reader.LightIndication());
    EXPECT_FALSE(reader.SendEnter());
    EXPECT_TRUE(reader.Notes()->IsEmpty());
    ASSERT_EQ(reader.Tracks()->Count(), 3);
    EXPECT_TRUE(track->Enabled());
    EXPECT_TRUE(track->Prefix()->IsEmpty());
    EXPECT_TRUE(track->Suffix()->IsEmpty());
}

TEST_F(ReaderTest, AssignCopiesAllButTheAddress) {
    TMSR source;
    // Each of the three flags is set opposite to a new reader's default, so one that Assign forgot
    // would fail below.
    source.SetSendEnter(true);
    source.SetLockOnErr(true);
    source.SetLightIndication(false);
    source.SetAddress(0x1234);
    source.Notes()->SetText(QStringLiteral("D1;2;3"));
    source.Tracks()->Items(0)->SetEnabled(false);
    source.Tracks()->Items(1)->Prefix()->SetText(QStringLiteral("+A -A"));

    TMSR reader;
    reader.Assign(source);
    EXPECT_TRUE(reader.SendEnter());
    EXPECT_TRUE(reader.LockOnErr());
    EXPECT_FALSE(reader.LightIndication());
    // The address stays with its own section: the target keeps its 0 and does not take 0x1234.
    EXPECT_EQ(reader.Address(), 0);
    EXPECT_EQ(reader.Notes()->GetText(), QLatin1String("D1;2;3"));
    ASSERT_EQ(reader.Tracks()->Count(), 3);
    EXPECT_FALSE(reader.Tracks()->Items(0)->Enabled());
    EXPECT_EQ(reader.Tracks()->Items(1)->Prefix()->GetText(), QLatin1String("+A -A"));
    EXPECT_EQ(reader.Tracks()->Items(2)->Caption(), QLatin1String("Track 3"));
}

TEST_F(ReaderTest, CheckRunsPrefixAndSuffixOfEveryTrack) {
    auto* reader = new TMSR(layer);
    TMSRTrack* track = reader->Tracks()->Items(1);
    // One list breaks the order rule and the other lacks a release, so each gives one message,
    // while the balanced suffix of track 3 gives none.
    track->Prefix()->SetText(QStringLiteral("-A"));
    track->Suffix()->SetText(QStringLiteral("+B"));
    reader->Tracks()->Items(2)->Suffix()->SetText(QStringLiteral("+C -C"));

    int errors = 0;
    EXPECT_FALSE(reader->Check(errors));
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Text, QLatin1String("Layer 1. Magnetic stripe reader. Track 2. Prefix. "
                                              " Scancode -A: Release scancode is before press "
                                              "scancode"));
    EXPECT_EQ(messages[1].Text, QLatin1String("Layer 1. Magnetic stripe reader. Track 2. Suffix. "
                                              " Scancode +B: No release scancode defined"));
    // The element is the track; whether prefix or suffix is at fault can be read only from the
    // path in the text.
    EXPECT_EQ(messages[0].ElementID, track->ID());
    EXPECT_EQ(messages[0].LayoutID, layout.ID());
}

using KeyLockTest = SectionTest;

TEST_F(KeyLockTest, CountFollowsTheModelUpToEight) {
    TKeyLock lock;
    EXPECT_EQ(lock.Caption(), QLatin1String("Keylock"));
    EXPECT_TRUE(lock.IsEmpty()) << "a lock without positions is empty";
    lock.SetCount(3);
    ASSERT_EQ(lock.Count(), 3);
    // Counted from 1, as the key lock dialog and the command line count them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lock.Items(i)->Caption(), QStringLiteral("Position %1").arg(i + 1));

    TKeyPosition* first = lock.Items(0);
    lock.SetCount(8);
    EXPECT_EQ(ErrorOf([&] { lock.Add(); }), QLatin1String("Maximum keylock position number is 8"));
    // Going past eight fails through SetCount as well as Add, and the eight existing positions
    // stay.
    EXPECT_EQ(ErrorOf([&] { lock.SetCount(9); }),
              QLatin1String("Maximum keylock position number is 8"));
    EXPECT_EQ(lock.Count(), 8);
    lock.SetCount(1);
    ASSERT_EQ(lock.Count(), 1);
    // Shrinking removes from the end, so the first position is still the same object and pointers
    // to the remaining ones stay valid.
    EXPECT_EQ(lock.Items(0), first) << "positions go from the end";
    lock.SetCount(0);
    EXPECT_EQ(lock.Count(), 0);
}

TEST_F(KeyLockTest, PositionIsEmptyOnlyWithEverythingAtDefault) {
    // One change for each field that counts as content. A new field of TKeyPosition that matters
    // to IsEmpty, Assign or Clear needs a line here, or the loop will not cover it.
    const std::function<void(TKeyPosition&)> changes[] = {
        [](TKeyPosition& p) { p.Notes()->SetText(QStringLiteral("P;1;1")); },
        [](TKeyPosition& p) { p.Codes()->SetText(QStringLiteral("+A -A")); },
        [](TKeyPosition& p) { p.SetPosType(ptGo2); },
        [](TKeyPosition& p) { p.SetLockEnabled(true); },
        [](TKeyPosition& p) { p.SetNcrEmulation(true); },
        [](TKeyPosition& p) { p.SetNixdorfEmulation(true); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        TKeyLock lock;
        lock.SetCount(2);
        // Two positions exist, but both are at their defaults, so the lock still counts as empty.
        EXPECT_TRUE(lock.IsEmpty());
        TKeyPosition& position = *lock.Items(1);
        // Only the second position is changed, so the lock has to look beyond the first one to
        // notice it.
        changes[i](position);
        EXPECT_FALSE(position.IsEmpty()) << i;
        EXPECT_FALSE(lock.IsEmpty()) << i;

        TKeyPosition copy;
        copy.Assign(position);
        EXPECT_FALSE(copy.IsEmpty()) << i << ": Assign copies the field";
        position.Clear();
        EXPECT_TRUE(position.IsEmpty()) << i << ": Clear resets the field";
    }
}

TEST_F(KeyLockTest, ClearDestroysAndAssignRebuildsPositions) {
    TKeyLock source;
    source.SetCount(3);
    source.Items(2)->SetPosType(ptGo4);
    source.Items(2)->Codes()->SetText(QStringLiteral("+A -A"));
    source.SetAddress(7);

    TKeyLock lock;
    // The target starts with more positions than the source, so Assign must also drop the surplus
    // two.
    lock.SetCount(5);
    lock.Assign(source);
    ASSERT_EQ(lock.Count(), 3);
    EXPECT_EQ(lock.Items(2)->PosType(), ptGo4);
    EXPECT_EQ(lock.Items(2)->Codes()->GetText(), QLatin1String("+A -A"));
    EXPECT_EQ(lock.Items(2)->Caption(), QLatin1String("Position 3"));
    EXPECT_EQ(lock.Address(), 0);

    lock.Clear();
    // Positions are removed, unlike the reader's tracks, so pointers to them must not be used
    // after Clear.
    EXPECT_EQ(lock.Count(), 0);
}

TEST_F(KeyLockTest, CheckNamesThePositionAndStopsAtOneHundredErrors) {
    auto* lock = new TKeyLock(layer);
    lock->SetCount(2);
    // Only the second position has codes, so the number in the message must come from that
    // position's caption.
    lock->Items(1)->Codes()->SetText(QStringLiteral("+A"));

    int errors = 0;
    EXPECT_FALSE(lock->Check(errors));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QLatin1String("Layer 1. Keylock. Position 2. "
                                              " Scancode +A: No release scancode defined"));
    EXPECT_EQ(messages[0].ElementID, lock->Items(1)->ID());

    errors = TMComponent::MaxCheckErrors;
    // True here does not mean that the section passed: with the counter already at the maximum its
    // positions are not visited, and no message is added.
    EXPECT_TRUE(lock->Check(errors)) << "a container entered at 100 errors is skipped";
    // Called directly, the position ignores the limit and sends the second message.
    EXPECT_FALSE(lock->Items(1)->Check(errors)) << "a position is checked whenever reached";
    EXPECT_EQ(messages.size(), 2u);
}

using ScrollWheelTest = SectionTest;

TEST_F(ScrollWheelTest, FourActionsEmptyClearAndAssign) {
    TScrollWheel wheel;
    EXPECT_EQ(wheel.Caption(), QLatin1String("Scroll wheel"));
    EXPECT_EQ(wheel.Count(), 4);
    EXPECT_TRUE(wheel.IsEmpty());

    TWheelItem* items[] = {wheel.ScrollUp(), wheel.ScrollDown(), wheel.SingleClick(),
                           wheel.DoubleClick()};
    // The index order is up, down, single click, double click; code that goes through Items by
    // number depends on it.
    for (size_t i = 0; i < std::size(items); ++i)
        EXPECT_EQ(wheel.Items(static_cast<int>(i)), items[i]) << "creation order";

    wheel.DoubleClick()->Notes()->SetText(QStringLiteral("A1;5;5"));
    EXPECT_FALSE(wheel.IsEmpty()) << "a sound alone is content";
    wheel.SingleClick()->Codes()->SetText(QStringLiteral("+B -B"));
    wheel.SetAddress(0x40);

    TScrollWheel copy;
    copy.Assign(wheel);
    EXPECT_EQ(copy.SingleClick()->Codes()->GetText(), QLatin1String("+B -B"));
    EXPECT_EQ(copy.DoubleClick()->Notes()->GetText(), QLatin1String("A1;5;5"));
    EXPECT_EQ(copy.Address(), 0);

    wheel.Clear();
    EXPECT_TRUE(wheel.IsEmpty());
    // Clear resets the wheel's address too, whereas Assign leaves the target's address alone.
    EXPECT_EQ(wheel.Address(), 0);
}

TEST_F(ScrollWheelTest, CheckMessagesAreNamedByTheWheel) {
    auto* wheel = new TScrollWheel(layer);
    wheel->ScrollDown()->Codes()->SetText(QStringLiteral("+A"));
    int errors = 0;
    EXPECT_FALSE(wheel->Check(errors));
    ASSERT_EQ(messages.size(), 1u);
    // The path goes straight from the wheel to the scan code, with no name for the action. Only
    // ElementID tells that it was ScrollDown.
    EXPECT_EQ(messages[0].Text,
              QLatin1String("Layer 1. Scroll wheel.  Scancode +A: No release scancode defined"));
    EXPECT_EQ(messages[0].ElementID, wheel->ScrollDown()->ID());
}
