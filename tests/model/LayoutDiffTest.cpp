/*
 * Checks CompareLayouts by building two layouts on a small keyboard model, changing one of them
 * and matching the reported differences against expected text. The fixture prepares one layout,
 * first, before each test; Texts builds a fresh second layout through Changed, applies the test's
 * change to it and lists the differences from first to second. A test that needs another starting
 * point edits first before it calls Texts. The scope argument selects what counts as a difference:
 * the content of a layout file, which is the default in Texts, or the smaller content of a binary
 * image. Expected lists are compared as a whole, so they fix the order and number of differences
 * as well as the wording.
 */
#include "model/LayoutDiff.h"

#include "GridKeyboard.h"
#include "QtPrinters.h"
#include "model/KBLayout.h"
#include "model/Layers.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TChange = std::function<void(TKBLayout&)>;

// Keeps the order of its arguments, so comparing the result with Texts also fails on a missing,
// extra or misplaced difference.
QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}

// The layer is an index from 0, while column and row count from 1: KeyAt(layout, 0, 3, 2) is the
// key that the texts call "Layer 1, Button (3, 2)". The found key is dereferenced at once, so the
// position has to exist in the layout's model.
TKey& KeyAt(TKBLayout& layout, int layer, int col, int row) {
    return *layout.Layers()->Items(layer)->KeyByPos(col, row);
}
TLayer& LayerOf(TKBLayout& layout, int layer) {
    return *layout.Layers()->Items(layer);
}

// Two layouts of a 4 x 3 model with two layers, two key lock positions and a reader with
// tracks 1 and 2; both start with the same macros, so a test changes one of them.
class LayoutDiffTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillKeyboard(keyboard, 4, 3, 2, 2);
        keyboard.SetID(7);
        keyboard.SetName(QStringLiteral("Test 4x3"));
        keyboard.SetHasReader(true);
        keyboard.SetTrack1(true);
        keyboard.SetTrack2(true);
        // The image scope test relies on track 3 being off when it gives the third track a prefix.
        keyboard.SetTrack3(false);
        // Comes last because Prepare looks keys up by position, which needs the filled model.
        Prepare(first);
    }

    // Runs for first and for every second layout, so both sides start equal. Button (3, 2) becomes
    // a macro with codes, for tests that replace a value; Button (1, 1) becomes a macro without
    // codes, for tests that fill an empty field.
    void Prepare(TKBLayout& layout) {
        layout.SetKeyboard(&keyboard);
        TKey& key = KeyAt(layout, 0, 3, 2);
        key.SetKeyType(ktMacros);
        key.PressCodes()->SetText(QStringLiteral("+A -A"));
        KeyAt(layout, 0, 1, 1).SetKeyType(ktMacros);
    }

    // The second layout as the first with one change.
    std::unique_ptr<TKBLayout> Changed(const TChange& change) {
        // The layout is built anew and not copied from first. Whatever a test has done to first is
        // absent here unless its change repeats it.
        auto layout = std::make_unique<TKBLayout>();
        Prepare(*layout);
        change(*layout);
        return layout;
    }

    // The left value of each text comes from first and the right one from the changed layout, so a
    // value that only first has reads as "value" -> "".
    QStringList Texts(const TChange& change, TDiffScope scope = dsLayoutFile) {
        const std::unique_ptr<TKBLayout> second = Changed(change);
        QStringList texts;
        for (const TLayoutDifference& difference : CompareLayouts(first, *second, scope))
            texts << difference.Text();
        return texts;
    }

    // Declared before the layout that keeps a pointer to it, so it is destroyed after that layout.
    TKeyboard keyboard;
    TKBLayout first;
};

TEST_F(LayoutDiffTest, SameContentHasNoDifferences) {
    // Both sides are the same object here; the next check uses two objects that differ in ignored
    // fields only.
    EXPECT_TRUE(CompareLayouts(first, first).empty());
    EXPECT_EQ(Texts([](TKBLayout& layout) {
                  // Editing state and what the binary writers set are no content.
                  layout.SetSelection({1, 1, 2, 2});
                  layout.SetLayerIndex(1);
                  layout.SetKeyCount(99);
                  layout.SetProgramVersion(0x020B);
                  KeyAt(layout, 0, 3, 2).SetAddress(0x1234);
                  LayerOf(layout, 0).MSR()->SetAddress(0x55);
              }),
              QStringList());
}

// With ktGo2 on both sides the codes "+A" of first are ignored. Once the second key is a macro,
// the codes count again: the type and the codes are both reported, and the codes of the switching
// key appear as the left value.
TEST_F(LayoutDiffTest, CodesOfLayerSwitchesAreNoContent) {
    KeyAt(first, 0, 2, 1).SetKeyType(ktGo2);
    KeyAt(first, 0, 2, 1).PressCodes()->SetText(QStringLiteral("+A"));
    EXPECT_EQ(Texts([](TKBLayout& l) { KeyAt(l, 0, 2, 1).SetKeyType(ktGo2); }), QStringList());
    EXPECT_EQ(Texts([](TKBLayout& l) { KeyAt(l, 0, 2, 1).SetKeyType(ktMacros); }),
              Lines({R"(Layer 1, Button (2, 1): type "Switch to layer 2" -> "Macro")",
                     R"(Layer 1, Button (2, 1): press codes "+A" -> "")"}));
}

// Each case makes a single change and expects exactly one line, so a change that also showed up in
// another field would fail its case. Many cases depend on defaults: a flag that starts as "yes" is
// switched off, and one that starts as "no" is switched on, since setting the default again would
// give no difference.
TEST_F(LayoutDiffTest, EveryKindOfFieldIsNamedWithBothValues) {
    const struct {
        TChange change;
        const char* expected;
    } cases[] = {
        {[](TKBLayout& l) {
        KeyAt(l, 0, 3, 2).PressCodes()->SetText(QStringLiteral("+B -B")); },
         R"(Layer 1, Button (3, 2): press codes "+A -A" -> "+B -B")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 3, 2).ReleaseCodes()->SetText(QStringLiteral("+C")); },
         R"(Layer 1, Button (3, 2): release codes "" -> "+C")"},
        {[](TKBLayout& l) {
        // Layer index 1 is "Layer 2" in the text. Prepare assigns keys on the first layer only, so
        // this key starts as "none".
        KeyAt(l, 1, 1, 1).SetKeyType(ktGo2); },
         R"(Layer 2, Button (1, 1): type "none" -> "Switch to layer 2")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).SetRepeatKey(true); },
         R"(Layer 1, Button (1, 1): repeat "no" -> "yes")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).Notes()->SetText(QStringLiteral("C1;10;5")); },
         R"(Layer 1, Button (1, 1): sound "" -> "C1;10;5")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).SetText(QStringLiteral("for tea")); },
         R"(Layer 1, Button (1, 1): note "" -> "for tea")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).Picture()->SetText(QStringLiteral("Tea")); },
         R"(Layer 1, Button (1, 1): caption "" -> "Tea")"},
        {[](TKBLayout& l) {
        // The font is read, altered and set back as a whole, so the other attributes stay equal
        // and "bold" is the only part that differs between the two values.
        TFontValue font = KeyAt(l, 0, 1, 1).Picture()->Font();
        font.Style = fsBold;
        KeyAt(l, 0, 1, 1).Picture()->SetFont(font);
         },
         R"(Layer 1, Button (1, 1): caption font "MS Sans Serif, 8 pt, colour 00000000, charset 1" -> "MS Sans Serif, 8 pt, bold, colour 00000000, charset 1")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).Picture()->SetTextOrientation(1); },
         R"(Layer 1, Button (1, 1): caption orientation "horizontal" -> "vertical")"},
        {[](TKBLayout& l) {
        KeyAt(l, 0, 1, 1).Picture()->SetBackgroundColor(0x000000FF); },
         R"(Layer 1, Button (1, 1): background "00FFFFFF" -> "000000FF")"},
        {[](TKBLayout& l) {
        // The ten hex digits decode to five bytes, which gives the "5 bytes" in the expected text.
        KeyAt(l, 0, 1, 1)
            .Picture()
            ->SetPicture({QStringLiteral("TBitmap"), QByteArray::fromHex("0100000042"), true});
         },
         R"(Layer 1, Button (1, 1): image "none" -> "TBitmap, 5 bytes, 32fa651a")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).MSR()->SetSendEnter(true); },
         R"(Layer 1, magnetic stripe reader: send ENTER after data "no" -> "yes")"},
        {[](TKBLayout& l) {
        LayerOf(l, 1).MSR()->SetLockOnErr(true); },
         R"(Layer 2, magnetic stripe reader: stop on error "no" -> "yes")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).MSR()->SetLightIndication(false); },
         R"(Layer 1, magnetic stripe reader: flash leds on successful read "yes" -> "no")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).MSR()->Notes()->SetText(QStringLiteral("P;50;0")); },
         R"(Layer 1, magnetic stripe reader: sound "" -> "P;50;0")"},
        {[](TKBLayout& l) {
        // Tracks are indexed from 0 and named from 1, so Items(1) is "track 2". Lock positions
        // follow the same rule.
        LayerOf(l, 0).MSR()->Tracks()->Items(1)->SetEnabled(false); },
         R"(Layer 1, magnetic stripe reader, track 2: enabled "yes" -> "no")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).MSR()->Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+F1"));
         },
         R"(Layer 1, magnetic stripe reader, track 1: prefix "" -> "+F1")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).KeyLock()->Items(1)->SetPosType(ptGo3); },
         R"(Layer 1, key lock, position 2: action "Macros" -> "Switch to layer 3")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).KeyLock()->Items(0)->Codes()->SetText(QStringLiteral("+X -X"));
         },
         R"(Layer 1, key lock, position 1: codes "" -> "+X -X")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).KeyLock()->Items(0)->SetLockEnabled(true); },
         R"(Layer 1, key lock, position 1: keyboard lock "no" -> "yes")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).KeyLock()->Items(0)->SetNcrEmulation(true); },
         R"(Layer 1, key lock, position 1: NCR emulation "no" -> "yes")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).KeyLock()->Items(0)->SetNixdorfEmulation(true); },
         R"(Layer 1, key lock, position 1: Wincor Nixdorf emulation "no" -> "yes")"},
        {[](TKBLayout& l) {
        // Dropping the second position yields the count line alone; the fields of the position
        // that only one side has are not listed.
        LayerOf(l, 0).KeyLock()->SetCount(1); },
         R"(Layer 1, key lock: positions "2" -> "1")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).IButton()->SetSendCode(false); },
         R"(Layer 1, iButton reader: send key data "yes" -> "no")"},
        {[](TKBLayout& l) {
        // Set as "+Enter" but reported as "+ENTER": the expected text has the spelling that the
        // codes give back, not the one typed in.
        LayerOf(l, 0).IButton()->Suffix()->SetText(QStringLiteral("+Enter")); },
         R"(Layer 1, iButton reader: suffix "" -> "+ENTER")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).IButton()->DefKey()->Codes()->SetText(QStringLiteral("+Q -Q"));
         },
         R"(Layer 1, iButton reader, default key: codes "" -> "+Q -Q")"},
        {[](TKBLayout& l) {
        // As with lock positions, a key without a counterpart shows in the count only, so its
        // number "01A2" is not reported.
        LayerOf(l, 0).IButton()->RegKeys()->Add()->SetNumberHex(QStringLiteral("01A2"));
         },
         R"(Layer 1, iButton reader: registered keys "0" -> "1")"},
        {[](TKBLayout& l) {
        LayerOf(l, 1).ScrollWheel()->ScrollUp()->Codes()->SetText(QStringLiteral("+Up -Up"));
         },
         R"(Layer 2, scroll wheel, scroll up: codes "" -> "+Up -Up")"},
        {[](TKBLayout& l) {
        LayerOf(l, 0).ScrollWheel()->DoubleClick()->Notes()->SetText(QStringLiteral("C1;1;1"));
         },
         R"(Layer 1, scroll wheel, double click: sound "" -> "C1;1;1")"},
        {[](TKBLayout& l) {
        // The rectangle is given as left, top, right, bottom, so {1, 2, 2, 3} reads "(1,2)-(2,3)".
        // That text puts a closing parenthesis right before a quote, which would end a plain raw
        // string, hence the x delimiter.
        l.KeyGroups()->Add()->SetRect({1, 2, 2, 3});
         },
         R"x(Layout: key group "" -> "(1,2)-(2,3)")x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(c.change), Lines({c.expected}));
}

// Keys are paired by index. With 01, 02 against 01, 03, 04 the count differs first, then the
// second pair, 02 against 03; key 04 has no partner and gets no line of its own.
TEST_F(LayoutDiffTest, RegisteredKeysCompareInListOrder) {
    const auto keys = [](std::initializer_list<const char*> numbers) {
        // Capturing the initializer_list does not copy the array behind it. The returned change
        // must therefore run within the same full expression as the call of keys, as it does in
        // both uses below.
        return [numbers](TKBLayout& l) {
            for (const char* number : numbers) {
                TIButtonKey* key = LayerOf(l, 0).IButton()->RegKeys()->Add();
                key->SetNumberHex(QString::fromLatin1(number));
                key->SetCodeType(ctGo2);
            }
        };
    };
    keys({"01", "02"})(first);
    EXPECT_EQ(Texts(keys({"01", "03", "04"})),
              Lines({R"(Layer 1, iButton reader: registered keys "2" -> "3")",
                     R"(Layer 1, iButton reader, registered key 2: number "02" -> "03")"}));
}

// The changes are made in a mixed order to show that the result has its own: the layout as a whole
// first, then layer by layer, with the buttons of a layer before its scroll wheel.
TEST_F(LayoutDiffTest, KeyDifferencesNameTheCellAndComeInOrder) {
    const std::unique_ptr<TKBLayout> second = Changed([](TKBLayout& l) {
        KeyAt(l, 1, 4, 3).SetKeyType(ktTemp1);
        KeyAt(l, 0, 2, 1).SetKeyType(ktGoDown);
        LayerOf(l, 0).ScrollWheel()->SingleClick()->Codes()->SetText(QStringLiteral("+Z"));
        l.KeyGroups()->Add()->SetRect({1, 1, 1, 2});
    });
    const std::vector<TLayoutDifference> differences = CompareLayouts(first, *second);
    // Asserted rather than expected, because the lines below index into the result.
    ASSERT_EQ(differences.size(), 4u);
    EXPECT_EQ(differences[0].Field, QStringLiteral("key group"));
    // Layer 0 stands for the layout as a whole; real layers count from 1.
    EXPECT_EQ(differences[0].Layer, 0);
    // Compares a complete record: layer, place, column, row, field, then the old and the new
    // value.
    EXPECT_EQ(differences[1], (TLayoutDifference{1, QStringLiteral("Button (2, 1)"), 2, 1,
                                                 QStringLiteral("type"), QStringLiteral("none"),
                                                 QStringLiteral("Switch to previous layer")}));
    EXPECT_EQ(differences[2].Place, QStringLiteral("scroll wheel, single click"));
    // Column 0 means that the difference belongs to no button, as button columns start at 1.
    EXPECT_EQ(differences[2].Col, 0);
    EXPECT_EQ(differences[3].Layer, 2);
    EXPECT_EQ(differences[3].Col, 4);
    EXPECT_EQ(differences[3].Row, 3);
}

// Both sides hold the same two rectangles, added in opposite order, and no difference results.
// With one of them left out of the second layout, only that one is reported, with an empty right
// value.
TEST_F(LayoutDiffTest, GroupsCompareByTheirCellsWhateverTheirOrder) {
    first.KeyGroups()->Add()->SetRect({1, 1, 2, 1});
    first.KeyGroups()->Add()->SetRect({3, 3, 4, 3});
    EXPECT_EQ(Texts([](TKBLayout& l) {
                  l.KeyGroups()->Add()->SetRect({3, 3, 4, 3});
                  l.KeyGroups()->Add()->SetRect({1, 1, 2, 1});
              }),
              QStringList());
    EXPECT_EQ(Texts([](TKBLayout& l) {
        l.KeyGroups()->Add()->SetRect({1, 1, 2, 1});
              }),
              Lines({R"x(Layout: key group "(3,3)-(4,3)" -> "")x"}));
}

TEST_F(LayoutDiffTest, OtherModelAndLayerCountAreNamedAndKeysOfOneSideListed) {
        TKeyboard wider;
        // One column more and one layer fewer than the fixture's model, so both the keys and the
        // layer count differ.
        FillKeyboard(wider, 5, 3, 1);
        wider.SetID(8);
        wider.SetName(QStringLiteral("Test 5x3"));
        // The layout is already prepared with the fixture's model and is now bound to another one.
        // The wider model outlives it, since Texts destroys the second layout before it returns.
        const QStringList texts = Texts([&](TKBLayout& l) { l.SetKeyboard(&wider); });
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts.at(0),
                  QString::fromLatin1(
                      R"-(Layout: keyboard model "Test 4x3 (ID 7)" -> "Test 5x3 (ID 8)")-"));
        EXPECT_EQ(texts.at(1), QStringLiteral(R"(Layout: layers "2" -> "1")"));
        // Column 5 exists in the wider model only. The test looks for this line anywhere in the
        // list, because only the first two positions are fixed here.
        EXPECT_TRUE(
            texts.contains(QStringLiteral(R"(Layer 1, Button (5, 1): key "none" -> "present")")));
        // Without a reader in the second model the reader is not compared.
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("stripe"))) << text.toStdString();
}

// Each case is compared twice. The file scope must report exactly one difference, in the field
// named by fileOnly, which proves that the change took effect; only then does an empty result in
// the image scope mean that the field was left out on purpose.
TEST_F(LayoutDiffTest, ImageScopeLeavesOutWhatABinaryImageCannotHold) {
        const TChange none = [](TKBLayout&) {
        };
        const struct {
            TChange first;
            TChange second;
            const char* fileOnly; // what only the whole-file comparison reports
        } cases[] = {
            {none, [](TKBLayout& l) { KeyAt(l, 0, 1, 1).SetText(QStringLiteral("note")); }, "note"},
            {none,
             [](TKBLayout& l) { KeyAt(l, 0, 1, 1).Picture()->SetText(QStringLiteral("Tea")); },
             "caption"},
            {none, [](TKBLayout& l) { KeyAt(l, 0, 1, 1).Picture()->SetBackgroundColor(0); },
             "background"},
            // An unassigned key keeps nothing but its type.
            {none, [](TKBLayout& l) { KeyAt(l, 0, 2, 1).SetRepeatKey(true); }, "repeat"},
            {none,
             [](TKBLayout& l) { KeyAt(l, 0, 2, 1).Notes()->SetText(QStringLiteral("C1;1;1")); },
             "sound"},
            // R2C4 belongs to the group of the macro R2C3.
            {none, [](TKBLayout& l) { KeyAt(l, 0, 4, 2).SetKeyType(ktGo3); }, "type"},
            // On layer 2 the next layer is layer 3.
            {[](TKBLayout& l) { KeyAt(l, 1, 1, 1).SetKeyType(ktGo3); },
             [](TKBLayout& l) { KeyAt(l, 1, 1, 1).SetKeyType(ktGoUp); }, "type"},
            // The model has no third track.
            {none,
             [](TKBLayout& l) {
                 LayerOf(l, 0).MSR()->Tracks()->Items(2)->Prefix()->SetText(QStringLiteral("+A"));
             },
             "prefix"},
            {[](TKBLayout& l) { LayerOf(l, 0).KeyLock()->Items(0)->SetPosType(ptGo1); },
             [](TKBLayout& l) {
                 // Repeats the setting of the left side, so the two positions have the same type
                 // and differ in their codes alone.
                 LayerOf(l, 0).KeyLock()->Items(0)->SetPosType(ptGo1);
                 LayerOf(l, 0).KeyLock()->Items(0)->Codes()->SetText(QStringLiteral("+A"));
             },
             "codes"},
            // Sending the key data, the reader keeps no keys; looking keys up, no prefix.
            {none, [](TKBLayout& l) { LayerOf(l, 0).IButton()->RegKeys()->Add(); },
             "registered keys"},
            {[](TKBLayout& l) { LayerOf(l, 0).IButton()->SetSendCode(false); },
             [](TKBLayout& l) {
                 LayerOf(l, 0).IButton()->SetSendCode(false);
                 LayerOf(l, 0).IButton()->Prefix()->SetText(QStringLiteral("+A"));
             },
             "prefix"},
            {none,
             [](TKBLayout& l) {
                 LayerOf(l, 0).IButton()->DefKey()->SetNumberHex(QStringLiteral("77"));
             },
             "number"},
        };
        for (const auto& c : cases) {
            // Both sides come from Changed, so the fixture's first layout takes no part in this
            // test.
            const auto make = [&](const TChange& change) {
                return Changed([&](TKBLayout& l) {
                    // Added on both sides, so the group itself is never a difference. It joins the
                    // macro at (3, 2) with (4, 2), which the case that changes the type of (4, 2)
                    // needs.
                    l.KeyGroups()->Add()->SetRect({3, 2, 4, 2});
                    change(l);
                });
            };
            const std::unique_ptr<TKBLayout> a = make(c.first);
            const std::unique_ptr<TKBLayout> b = make(c.second);
            const std::vector<TLayoutDifference> inFile = CompareLayouts(*a, *b, dsLayoutFile);
            ASSERT_EQ(inFile.size(), 1u) << c.fileOnly;
            EXPECT_EQ(inFile[0].Field, QString::fromLatin1(c.fileOnly));
            EXPECT_TRUE(CompareLayouts(*a, *b, dsImage30).empty())
                << inFile[0].Text().toStdString();
        }
}

// The counterpart of the previous test: every change made here, apart from the group that both
// sides share, has to be reported in the image scope.
TEST_F(LayoutDiffTest, ImageScopeStillSeesWhatTheImageHolds) {
        first.KeyGroups()->Add()->SetRect({1, 3, 2, 3}); // master R3C1 unassigned
        const QStringList texts = Texts(
            [](TKBLayout& l) {
                // Repeated because the second layout does not inherit the group added to first.
                l.KeyGroups()->Add()->SetRect({1, 3, 2, 3});
                KeyAt(l, 0, 2, 3).SetKeyType(ktMacros); // stored on its own: its master is empty
                KeyAt(l, 0, 3, 2).PressCodes()->SetText(QStringLiteral("+B"));
                // In the image scope the relative switch is reported by its target, "Switch to
                // layer 1". The ordering test above, which uses no image scope, gets "Switch to
                // previous layer" for the same key type.
                KeyAt(l, 1, 2, 1).SetKeyType(ktGoDown); // from layer 2 to layer 1
                LayerOf(l, 0).KeyLock()->Items(1)->SetNcrEmulation(true);
                LayerOf(l, 0).IButton()->Prefix()->SetText(QStringLiteral("+P"));
                LayerOf(l, 0).ScrollWheel()->ScrollDown()->Codes()->SetText(QStringLiteral("+D"));
            },
            dsImage30);
        // Buttons come row by row: (3, 2) precedes (2, 3) although its column is higher. The
        // second layer follows after everything on the first.
        EXPECT_EQ(texts, Lines({
                             R"(Layer 1, Button (3, 2): press codes "+A -A" -> "+B")",
                             R"(Layer 1, Button (2, 3): type "none" -> "Macro")",
                             R"(Layer 1, key lock, position 2: NCR emulation "no" -> "yes")",
                             R"(Layer 1, iButton reader: prefix "" -> "+P")",
                             R"(Layer 1, scroll wheel, scroll down: codes "" -> "+D")",
                             R"(Layer 2, Button (2, 1): type "none" -> "Switch to layer 1")",
                         }));
}

// The same three changes are compared in two image scopes. dsImage30 reports all of them, while
// dsImage28 keeps the key lock change and drops the other two.
TEST_F(LayoutDiffTest, OlderImagesHoldNeitherIButtonReaderNorScrollWheel) {
        const TChange change = [](TKBLayout& l) {
            LayerOf(l, 0).IButton()->Prefix()->SetText(QStringLiteral("+P"));
            LayerOf(l, 0).ScrollWheel()->ScrollDown()->Codes()->SetText(QStringLiteral("+D"));
            LayerOf(l, 0).KeyLock()->Items(1)->SetNcrEmulation(true);
        };
        EXPECT_EQ(Texts(change, dsImage30).size(), 3);
        EXPECT_EQ(Texts(change, dsImage28),
                  Lines({R"(Layer 1, key lock, position 2: NCR emulation "no" -> "yes")"}));
}

} // namespace
