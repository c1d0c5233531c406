/*
 * Checks what IsValid reports about a layout: scancodes pressed but not released, releases without
 * a press, and key locks whose position count differs from the keyboard model. Each test plants
 * problems in chosen sections, runs the check and compares the recorded messages, including their
 * order and the IDs that lead back to the element. Two tests cover how a check ends early, once
 * through too many messages and once through an exception. Messages pile up in the recorder, so a
 * test that runs the check again clears them first.
 */
#include "LayoutFixture.h"

#include <QStringList>

namespace {

// A layout with four layers of 160 keys each, recording what the check writes.
class LayoutCheckTest : public ::testing::Test {
protected:
    // The keyboard is filled before the layout receives it: 16 by 10 keys, four layers and two key
    // lock positions. That last 2 is the count the key lock test expects in its messages.
    void SetUp() override {
        FillKeyboard(keyboard, 16, 10, 4, 2);
        layout.SetKeyboard(&keyboard);
    }

    TLayer* Layer(int index) const { return layout.Layers()->Items(index); }
    TKey* Key(int layer, int col, int row) const { return Layer(layer)->KeyByPos(col, row); }

    // Declared before the layout, which is given its address, so that it is destroyed after the
    // layout.
    TKeyboard keyboard;
    TKBLayout layout;
    TMessageRecorder recorder;
};

} // namespace

// Press and release codes of a key are judged as one sequence, press codes first. "+LShift +A"
// with "-A" becomes +LShift +A -A: A is matched and LShift remains open. With "+A" and "-A -A" the
// first release uses up the press, so the second one has none before it.
TEST_F(LayoutCheckTest, KeySequencesGiveOneMessagePerProblem) {
    struct Case {
        const char* press;
        const char* release;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {"", "", {}},
        {"+A -A", "", {}},
        {"+LShift", "-LShift", {}},
        {"+LShift +A", "-A", {"Scancode +LShift: No release scancode defined"}},
        {"-A", "", {"Scancode -A: Release scancode is before press scancode"}},
        {"+A", "-A -A", {"Scancode -A: Release scancode is before press scancode"}},
        {"+A +B",
         "",
         {"Scancode +A: No release scancode defined", "Scancode +B: No release scancode defined"}},
        // Presses never released hide the release-order problems.
        {"-B +A", "", {"Scancode +A: No release scancode defined"}},
    };
    TKey* key = Key(0, 3, 2);
    // The path stops at the button and does not name a code list, because the problem belongs to
    // both lists together.
    const QString prefix = QStringLiteral("Layer 1. Button (3, 2).  ");
    for (const Case& c : cases) {
        key->PressCodes()->SetText(QString::fromLatin1(c.press));
        key->ReleaseCodes()->SetText(QString::fromLatin1(c.release));
        recorder.messages.clear();

        EXPECT_EQ(layout.IsValid(), c.messages.empty()) << c.press << " / " << c.release;
        // Has to stop the test on a mismatch, since the loop below indexes the recorded messages
        // by the expected count.
        ASSERT_EQ(recorder.messages.size(), c.messages.size()) << c.press << " / " << c.release;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(recorder.messages[i].Text, prefix + QString::fromLatin1(c.messages[i]));
            EXPECT_EQ(recorder.messages[i].LayoutID, layout.ID());
            EXPECT_EQ(recorder.messages[i].ElementID, key->ID());
        }
    }
    EXPECT_EQ(key->Count(), 4); // the combined sequence is gone again

    // Raw bytes are neither presses nor releases.
    key->PressCodes()->SetText({});
    // Both lists are emptied first, because the last case of the loop left an unreleased +A
    // behind.
    key->ReleaseCodes()->SetText({});
    key->PressCodes()->AddRaw(QByteArray("\x99\xF0", 2));
    key->ReleaseCodes()->AddRaw(QByteArray("\x98", 1));
    recorder.messages.clear();
    EXPECT_TRUE(layout.IsValid());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(LayoutCheckTest, SectionsAreCheckedInTreeOrderAndNamedByPath) {
    // A track reports its prefix and its suffix separately, so both problems appear, while the
    // IButton reader below stops after its prefix.
    Layer(1)->MSR()->Tracks()->Items(1)->Prefix()->SetText(QStringLiteral("-A"));
    Layer(1)->MSR()->Tracks()->Items(1)->Suffix()->SetText(QStringLiteral("+B"));
    Layer(1)->KeyLock()->Items(1)->Codes()->SetText(QStringLiteral("+C"));
    Key(1, 1, 1)->PressCodes()->SetText(QStringLiteral("+D"));
    Layer(1)->IButton()->Prefix()->SetText(QStringLiteral("+E"));
    Layer(1)->IButton()->Suffix()->SetText(QStringLiteral("+F")); // after a failed prefix: skipped
    Layer(1)->ScrollWheel()->DoubleClick()->Codes()->SetText(QStringLiteral("+G"));
    // Sounds, pictures and groups are not part of the check.
    Key(0, 1, 1)->Notes()->SetText(QStringLiteral("C1;1;1"));
    layout.KeyGroups()->Add()->SetRect({1, 1, 2, 2});

    EXPECT_FALSE(layout.IsValid());
    std::vector<QString> texts;
    for (const auto& message : recorder.messages)
        texts.push_back(message.Text);
    const QString track = QStringLiteral("Layer 2. Magnetic stripe reader. Track 2. ");
    EXPECT_EQ(
        texts,
        (std::vector<QString>{
            track +
                QStringLiteral("Prefix.  Scancode -A: Release scancode is before press scancode"),
            track + QStringLiteral("Suffix.  Scancode +B: No release scancode defined"),
            QStringLiteral(
                "Layer 2. Keylock. Position 2.  Scancode +C: No release scancode defined"),
            QStringLiteral("Layer 2. Button (1, 1).  Scancode +D: No release scancode defined"),
            QStringLiteral("Layer 2. IButton reader.  Scancode +E: No release scancode defined"),
            QStringLiteral("Layer 2. Scroll wheel.  Scancode +G: No release scancode defined"),
        }));
    // The ID belongs to the track, though the text goes on to name the prefix.
    EXPECT_EQ(recorder.messages[0].ElementID, Layer(1)->MSR()->Tracks()->Items(1)->ID());
    EXPECT_EQ(recorder.messages[2].ElementID, Layer(1)->KeyLock()->Items(1)->ID());
    EXPECT_EQ(recorder.messages[4].ElementID, Layer(1)->IButton()->ID());
    // The text says just "Scroll wheel"; the ID is what tells a double click from the other wheel
    // actions.
    EXPECT_EQ(recorder.messages[5].ElementID, Layer(1)->ScrollWheel()->DoubleClick()->ID());
}

// The limit is tested on entering a container, not after each message. The key list is entered
// while there are no messages yet, so all 150 faulty keys are reported. The IButton reader still
// adds its own, which makes 151, and then the scroll wheel and the three remaining layers are
// skipped although each has a problem.
TEST_F(LayoutCheckTest, HundredMessagesSkipEveryContainerEnteredLater) {
    for (int i = 0; i < 150; ++i)
        Layer(0)->Keys()->Items(i)->PressCodes()->SetText(QStringLiteral("+A"));
    Layer(0)->IButton()->Prefix()->SetText(QStringLiteral("+B"));
    Layer(0)->ScrollWheel()->ScrollUp()->Codes()->SetText(QStringLiteral("+C"));
    for (int layer = 1; layer < 4; ++layer) {
        Key(layer, 1, 1)->PressCodes()->SetText(QStringLiteral("+D"));
        Layer(layer)->MSR()->Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+E"));
    }

    EXPECT_FALSE(layout.IsValid());
    ASSERT_EQ(recorder.messages.size(), 151u);
    // Index 149 is the last faulty key, which shows that the key list was walked to its end.
    EXPECT_EQ(recorder.messages[149].ElementID, Layer(0)->Keys()->Items(149)->ID());
    EXPECT_EQ(recorder.messages[150].Text,
              QStringLiteral("Layer 1. IButton reader.  Scancode +B: No release scancode defined"));
}

TEST_F(LayoutCheckTest, OverlongKeyStopsTheCheckAfterEarlierMessages) {
    // The reader comes before the keys in the check, so this message is already recorded when the
    // long key is reached.
    Layer(0)->MSR()->Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+A"));
    // 180 + 120 bytes: each list fits on its own, together they do not.
    QStringList press;
    QStringList release;
    // Each "+A -A" takes three bytes, so 60 of them make 180 and 40 make 120. Setting either list
    // succeeds; the error arises when the check joins them into 300 bytes.
    for (int i = 0; i < 60; ++i)
        press << QStringLiteral("+A -A");
    for (int i = 0; i < 40; ++i)
        release << QStringLiteral("+A -A");
    TKey* key = Key(0, 2, 1);
    key->PressCodes()->SetText(press.join(QLatin1Char(' ')));
    key->ReleaseCodes()->SetText(release.join(QLatin1Char(' ')));

    EXPECT_EQ(ErrorOf([&] { layout.IsValid(); }),
              QStringLiteral("Scancodes length must be less than 255 bytes"));
    EXPECT_EQ(recorder.messages.size(), 1u);
    // The joined sequence must be removed from the key even when the check leaves through an
    // exception; otherwise the key would keep a fifth item.
    EXPECT_EQ(key->Count(), 4);
}

// A keyboard gets as many key lock positions as its model has: the check names every layer
// whose key lock holds another count, also alongside the code problems.
TEST_F(LayoutCheckTest, NamesEveryKeyLockPositionCountOtherThanTheModels) {
    // One count above the model's 2 and one below it, on the first and the last layer, so that the
    // layers between them show that a correct count stays silent.
    Layer(0)->KeyLock()->SetCount(4);
    Layer(3)->KeyLock()->SetCount(1);
    Key(1, 1, 1)->PressCodes()->SetText(QStringLiteral("-A"));

    EXPECT_FALSE(layout.IsValid());
    QStringList texts;
    for (const auto& message : recorder.messages)
        texts << message.Text;
    // The position counts of all layers come before the code problems, which is why layer 4 is
    // named ahead of layer 2.
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Layer 1. Keylock: position count 4 differs from the "
                                        "keyboard model's 2"),
                         QStringLiteral("Layer 4. Keylock: position count 1 differs from the "
                                        "keyboard model's 2"),
                         QStringLiteral("Layer 2. Button (1, 1).  Scancode -A: Release "
                                        "scancode is before press scancode"),
                     }));
    // The comparison above does not stop the test when it fails, so this guards the access to the
    // first message.
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages[0].ElementID, Layer(0)->KeyLock()->ID());
    EXPECT_EQ(recorder.messages[0].LayoutID, layout.ID());

    // With the counts back at 2 and the stray release gone, the same layout passes, so nothing
    // from the failed check lingers.
    Layer(0)->KeyLock()->SetCount(2);
    Layer(3)->KeyLock()->SetCount(2);
    Key(1, 1, 1)->PressCodes()->SetText({});
    recorder.messages.clear();
    EXPECT_TRUE(layout.IsValid());
    EXPECT_TRUE(recorder.messages.empty());
}
