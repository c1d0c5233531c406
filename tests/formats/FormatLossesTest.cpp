/*
 * Compares what FormatLosses reports for a layout with the parts that each format cannot store.
 * The table in the first test makes one change to a fresh layout per case and lists the expected
 * losses, each a kind with a count, for bin30, bin28 and xml. Cases that expect empty lists matter
 * as much as the others: they show that no loss is reported when nothing is dropped. The second
 * test checks the sentence made from a kind and its count.
 */
#include "formats/FormatLosses.h"

#include "BinLayoutFixture.h"
#include "formats/XmlLayout.h"
#include "model/IButton.h"
#include "model/KeyGroups.h"
#include "model/KeyLock.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"

#include <functional>
#include <ostream>

using namespace binlayout;

// GoogleTest calls this when a comparison fails, so a mismatch shows the losses as sentences
// instead of raw bytes.
inline void PrintTo(const TFormatLoss& loss, std::ostream* os) {
    *os << loss.Text().toStdString();
}

namespace {

using TLosses = std::vector<TFormatLoss>;
using L = TFormatLoss;

class FormatLossesTest : public BinLayoutTest {
protected:
    TXmlLayout* xml = new TXmlLayout(&registry);
};

} // namespace

TEST_F(FormatLossesTest, NamesWhatEachFormatDrops) {
    struct Case {
        const char* name;
        int model;
        std::function<void(TKBLayout&)> set;
        TLosses bin30;
        TLosses bin28;
        TLosses xml;
    };
    const auto layer = [](TKBLayout& l, int index = 0) {
        return l.Layers()->Items(index);
    };
    // Columns and rows count from 1, as AddModel places the keys, while the layer index counts
    // from 0: key(l, 1, 1, 1) is the top left key of the second layer.
    const auto key = [&](TKBLayout& l, int col, int row, int index = 0) {
        return layer(l, index)->KeyByPos(col, row);
    };
    const QString codes = QStringLiteral("+A -A");
    // The counts follow from the model. ReaderModel has tracks 1 and 3, so a prefix on Items(1),
    // the second track, is lost. It has three key lock positions, so a count of 5 loses 5 - 3 = 2,
    // while a count of 1 loses nothing.
    const Case cases[] = {
        {"a new layout", ReaderModel, [](TKBLayout&) {}, {}, {}, {}},
        {"pictures and captions",
         ReaderModel,
         [&](TKBLayout& l) {
             // A caption in one layer and a colour in the next give 2: the same place in two
             // layers counts as two keys, and either property is enough.
             key(l, 1, 1)->Picture()->SetText(QStringLiteral("Total"));
             key(l, 1, 1, 1)->Picture()->SetBackgroundColor(0xFF);
         },
         {{L::lkPictures, 2}},
         {{L::lkPictures, 2}},
         {}},
        {"notes",
         ReaderModel,
         [&](TKBLayout& l) { key(l, 2, 1)->SetText(QStringLiteral("n")); },
         {{L::lkKeyNotes, 1}},
         {{L::lkKeyNotes, 1}},
         {}},
        {"codes of a switching key",
         ReaderModel,
         [&](TKBLayout& l) {
             // The codes stay in the key when its type changes to ktGo2, and no format keeps them
             // there. This is the one case where xml reports a loss too.
             key(l, 1, 1)->PressCodes()->SetText(codes);
             key(l, 1, 1)->SetKeyType(ktGo2);
         },
         {{L::lkCodesOfNonMacroKeys, 1}},
         {{L::lkCodesOfNonMacroKeys, 1}},
         {{L::lkCodesOfNonMacroKeys, 1}}},
        {"sound of an unassigned key",
         ReaderModel,
         [&](TKBLayout& l) { key(l, 1, 1)->Notes()->SetText(QStringLiteral("C1;10;5")); },
         {{L::lkUnassignedKeyData, 1}},
         {{L::lkUnassignedKeyData, 1}},
         {}},
        {"a grouped key unlike its group's first",
         ReaderModel,
         [&](TKBLayout& l) {
             // Only the key at (1, 1) gets a type and codes, so it no longer matches the rest of
             // its group; the loss counts one key.
             l.KeyGroups()->Add()->SetRect({1, 1, 2, 1});
             key(l, 1, 1)->SetKeyType(ktMacros);
             key(l, 1, 1)->PressCodes()->SetText(codes);
         },
         {{L::lkGroupedKeyData, 1}},
         {{L::lkGroupedKeyData, 1}},
         {}},
        {"a reader the model lacks",
         NoReaderModel,
         [&](TKBLayout& l) { layer(l)->MSR()->SetSendEnter(true); },
         {{L::lkReaderWithoutModelReader, 1}},
         {{L::lkReaderWithoutModelReader, 1}},
         {}},
        {"a track the model lacks",
         ReaderModel,
         [&](TKBLayout& l) { layer(l)->MSR()->Tracks()->Items(1)->Prefix()->SetText(codes); },
         {{L::lkTracksModelLacks, 1}},
         {{L::lkTracksModelLacks, 1}},
         {}},
        {"key lock positions beyond the model's",
         ReaderModel,
         [&](TKBLayout& l) { layer(l, 3)->KeyLock()->SetCount(5); },
         {{L::lkKeyLockPositionsBeyondModel, 2}},
         {{L::lkKeyLockPositionsBeyondModel, 2}},
         {}},
        {"fewer key lock positions",
         ReaderModel,
         [&](TKBLayout& l) { layer(l)->KeyLock()->SetCount(1); },
         {},
         {},
         {}},
        {"codes of a switching key lock position",
         ReaderModel,
         [&](TKBLayout& l) {
             // Items(2) is the last of the model's three positions, so the loss comes from the
             // switching type and not from a position beyond the model.
             TKeyPosition& position = *layer(l)->KeyLock()->Items(2);
             position.Codes()->SetText(codes);
             position.SetPosType(ptGo2);
         },
         {{L::lkCodesOfSwitchingPositions, 1}},
         {{L::lkCodesOfSwitchingPositions, 1}},
         {}},
        {"registered iButton keys while sending key data",
         ReaderModel,
         [&](TKBLayout& l) {
             // A new layout is in send mode, which is why the search mode cases call
             // SetSendCode(false). bin30 counts the two keys one by one; bin28 loses the section
             // as a whole and counts it once.
             layer(l)->IButton()->RegKeys()->Add()->SetNumberHex(QStringLiteral("01"));
             layer(l)->IButton()->RegKeys()->Add()->SetNumberHex(QStringLiteral("02"));
         },
         {{L::lkIButtonKeysInSendMode, 2}},
         {{L::lkIButtonSection, 1}},
         {}},
        {"the default key while sending key data",
         ReaderModel,
         [&](TKBLayout& l) { layer(l)->IButton()->DefKey()->SetCodeType(ctGo3); },
         {{L::lkIButtonDefaultKeyInSendMode, 1}},
         {{L::lkIButtonSection, 1}},
         {}},
        {"prefix, suffix and sound in search mode",
         ReaderModel,
         [&](TKBLayout& l) {
             // The suffix alone is enough for this loss. The next case leaves it out, and then
             // bin30 loses nothing while bin28 still loses the section.
             layer(l)->IButton()->SetSendCode(false);
             layer(l)->IButton()->Suffix()->SetText(codes);
         },
         {{L::lkIButtonSendingInSearchMode, 1}},
         {{L::lkIButtonSection, 1}},
         {}},
        {"search mode alone",
         ReaderModel,
         [&](TKBLayout& l) { layer(l)->IButton()->SetSendCode(false); },
         {},
         {{L::lkIButtonSection, 1}},
         {}},
        {"the default key's number",
         ReaderModel,
         [&](TKBLayout& l) { layer(l)->IButton()->DefKey()->SetNumberHex(QStringLiteral("0C")); },
         {{L::lkIButtonDefaultKeyNumber, 1}},
         {{L::lkIButtonSection, 1}},
         {}},
        {"the scroll wheel",
         ReaderModel,
         [&](TKBLayout& l) { layer(l, 1)->ScrollWheel()->ScrollUp()->Codes()->SetText(codes); },
         {},
         {{L::lkScrollWheelSection, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = NewLayout(c.model);
        c.set(*layout);
        EXPECT_EQ(FormatLosses(*bin30, *layout), c.bin30);
        EXPECT_EQ(FormatLosses(*bin28, *layout), c.bin28);
        // bin13 has no column of its own: it must report the same losses as bin28 in every case,
        // so a difference between the two needs a new column.
        EXPECT_EQ(FormatLosses(*bin13, *layout), c.bin28);
        EXPECT_EQ(FormatLosses(*xml, *layout), c.xml);
    }
}

TEST_F(FormatLossesTest, SaysEachLossInALine) {
    // The count picks the wording: 1 gives "key loses its", 3 gives "keys lose their". The
    // parentheses around the braced value keep its comma from splitting the macro's arguments.
    EXPECT_EQ((TFormatLoss{L::lkPictures, 1}).Text(),
              QStringLiteral("1 key loses its picture or caption"));
    EXPECT_EQ((TFormatLoss{L::lkPictures, 3}).Text(),
              QStringLiteral("3 keys lose their picture or caption"));
    EXPECT_EQ((TFormatLoss{L::lkScrollWheelSection, 4}).Text(),
              QStringLiteral("4 scroll wheel sections are lost"));
}
