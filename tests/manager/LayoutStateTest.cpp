/*
 * Checks that a layout's state can be taken and given back field by field, without going through
 * the file text alone. The helpers turn keys, sections and groups into one string, and
 * ExpectRestored compares that string before a change, after it, and after restoring in both
 * directions. The table tests feed it one change at a time, so a failure names the field that was
 * lost. Further tests settle what does not count as content, and bound the memory that a history
 * of states takes.
 */
#include "model/LayoutState.h"

#include "ManagerFixture.h"
#include "QtPrinters.h"
#include "StateHistory.h"
#include "model/KeyGroups.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"

#include <QStringList>

namespace {

QString Flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString ActionText(const TCodeAction& action) {
    return action.Notes()->GetText() + u'|' + action.Codes()->GetText();
}

// A registered key and the default key are both of this type, so both go through here. The action
// part adds the sound and the codes.
QString IButtonKeyText(const TIButtonKey& key) {
    return key.NumberHex() + u'|' + Flag(key.Registered()) + u'|' +
           QString::number(key.CodeType()) + u'|' + ActionText(key);
}

// Every field of a layer's sections, as text.
QString SectionsText(const TLayer& layer) {
    QStringList parts;
    const TMSR& msr = *layer.MSR();
    parts << msr.Notes()->GetText() << Flag(msr.SendEnter()) << Flag(msr.LockOnErr())
          << Flag(msr.LightIndication());
    for (int i = 0; i < msr.Tracks()->Count(); ++i) {
        const TMSRTrack& track = *msr.Tracks()->Items(i);
        parts << Flag(track.Enabled()) << track.Prefix()->GetText() << track.Suffix()->GetText();
    }
    for (int i = 0; i < layer.KeyLock()->Count(); ++i) {
        const TKeyPosition& position = *layer.KeyLock()->Items(i);
        parts << QString::number(position.PosType()) << Flag(position.LockEnabled())
              << Flag(position.NcrEmulation()) << Flag(position.NixdorfEmulation())
              << ActionText(position);
    }
    const TIButton& iButton = *layer.IButton();
    parts << iButton.Notes()->GetText() << Flag(iButton.SendCode()) << iButton.Prefix()->GetText()
          << iButton.Suffix()->GetText() << IButtonKeyText(*iButton.DefKey());
    for (int i = 0; i < iButton.RegKeys()->Count(); ++i)
        parts << IButtonKeyText(*iButton.RegKeys()->Items(i));
    const TScrollWheel& wheel = *layer.ScrollWheel();
    for (const TWheelItem* item :
         {wheel.ScrollUp(), wheel.ScrollDown(), wheel.SingleClick(), wheel.DoubleClick()})
        parts << ActionText(*item);
    return parts.join(u';');
}

// Every field of a key, as text.
QString KeyText(const TKey& key) {
    const TKeyPicture& picture = *key.Picture();
    return QStringList{key.Text(),
                       QString::number(key.KeyType()),
                       Flag(key.RepeatKey()),
                       key.Notes()->GetText(),
                       key.PressCodes()->GetText(),
                       key.ReleaseCodes()->GetText(),
                       picture.Text(),
                       picture.Font().Name + QString::number(picture.Font().Height),
                       QString::number(picture.TextOrientation()),
                       QString::number(picture.BackgroundColor()),
                       QString::fromLatin1(picture.Picture().Data.toHex())}
        .join(u';');
}

class LayoutStateTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartShipped();
        layout = manager->CreateLayout();
        layout->SetKeyboard(manager->Keyboards().ItemByID(1));
        TUpdateLock lock(*layout);
        Key(0, 2, 3)->SetText(QStringLiteral("ENTER"));
        Key(1, 2, 3)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
        // The selection takes in the key that just got its caption. The entries that clear the
        // selected keys or ungroup them depend on it, because a change without effect fails in
        // ExpectRestored.
        layout->SetSelection({2, 3, 3, 3});
        layout->GroupSelection();
    }

    // Looks the key up anew on each call, so it follows the layout when its model changes.
    TKey* Key(int layer, int col, int row) const {
        return layout->Layers()->Items(layer)->KeyByPos(col, row);
    }
    TLayer& Layer(int index) const { return *layout->Layers()->Items(index); }
    QByteArray Xml() const { return manager->LayoutToText(*layout); }
    // What a layout holds, by model fields rather than by a file format.
    QString Content() const {
        QStringList parts{QString::number(layout->KeyboardID())};
        for (int l = 0; l < layout->Layers()->Count(); ++l) {
            const TKeys& keys = *Layer(l).Keys();
            for (int k = 0; k < keys.Count(); ++k)
                parts << QStringLiteral("%1,%2").arg(keys.Items(k)->Col()).arg(keys.Items(k)->Row())
                      << KeyText(*keys.Items(k));
            parts << SectionsText(Layer(l));
        }
        for (int i = 0; i < layout->KeyGroups()->Count(); ++i) {
            const TCellRect& rect = layout->KeyGroups()->Items(i)->Rect();
            parts << QStringLiteral("%1 %2 %3 %4")
                         .arg(rect.Left)
                         .arg(rect.Top)
                         .arg(rect.Right)
                         .arg(rect.Bottom);
        }
        return parts.join(u'\n');
    }

    // Changes the layout, then gives it back each state in turn: each time it holds exactly
    // what it held, and the states tell the change.
    void ExpectRestored(const std::function<void(TKBLayout&)>& change) {
        const QString before = Content();
        const QByteArray beforeXml = Xml();
        const TLayoutState state = TLayoutState::Take(*layout);
        change(*layout);
        const QString after = Content();
        // Stops an entry that sets a value the layout already has, which would otherwise pass
        // without testing anything. It returns from this helper only, so the caller goes on with
        // its next entry.
        ASSERT_NE(before, after) << "the change changed nothing";
        // The earlier state is passed as the base, the way successive steps of a history are
        // taken. The result must still differ from that base.
        const TLayoutState changed = TLayoutState::Take(*layout, &state);
        EXPECT_FALSE(changed.SameContent(state));
        // Taking the unchanged layout again must give equal content, or a step without a change
        // would count as one.
        EXPECT_TRUE(TLayoutState::Take(*layout, &changed).SameContent(changed));

        // The second argument tells Restore whether to put the model's key positions back too. It
        // is true only if the two states differ in them, as after the test layout is filled in.
        state.Restore(*layout, changed.MovedPlaces(state));
        EXPECT_EQ(Content(), before);
        EXPECT_TRUE(Xml() == beforeXml);
        // The base is now the changed state while the layout holds the old one. A Take that
        // carried over parts of its base without noticing the difference would fail here.
        EXPECT_TRUE(TLayoutState::Take(*layout, &changed).SameContent(state));
        // The way forward again uses the same answer about moved places, as both directions cross
        // the same difference.
        changed.Restore(*layout, changed.MovedPlaces(state));
        EXPECT_EQ(Content(), after);
        // Ends in the state the layout came with, so the next entry of a table starts from the
        // same content.
        state.Restore(*layout, changed.MovedPlaces(state));
        EXPECT_EQ(Content(), before);
    }

    TKBLayout* layout = nullptr;
};

TEST_F(LayoutStateTest, RestoreGivesBackEveryKindOfState) {
    const struct {
        const char* name;
        std::function<void(TKBLayout&)> change;
    } changes[] = {
        {"keys",
         [](TKBLayout& l) {
             l.ClearSelectedKeys();
         }},
        // A key that is no macro keeps its codes (for when it is one again).
        {"kept codes",
         [this](TKBLayout&) {
             // Only the type changes. The codes were set in SetUp while the key had another type,
             // so a state that stored codes for macros alone would lose them when the old type
             // comes back.
             Key(1, 2, 3)->SetKeyType(ktMacros);
         }},
        {"groups",
         [](TKBLayout& l) {
             l.UngroupSelection();
         }},
        {"model",
         [this](TKBLayout& l) {
             l.SetKeyboard(manager->Keyboards().ItemByID(2));
         }},
        // The test layout moves the model's keys too.
        {"key positions",
         [this](TKBLayout& l) {
             manager->FillTestLayout(l);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ExpectRestored(change.change);
    }
}

TEST_F(LayoutStateTest, RestoreGivesBackEveryFieldOfAKey) {
    // Taken once and used by every entry, across all the restores between them. This relies on
    // Restore filling the existing key objects instead of replacing them.
    TKey& key = *Key(2, 4, 1);
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"caption",
         [&] {
             key.SetText(QStringLiteral("Total"));
         }},
        {"type",
         [&] {
             key.SetKeyType(ktTemp3);
         }},
        {"repeat",
         [&] {
             key.SetRepeatKey(true);
         }},
        {"melody",
         [&] {
             key.Notes()->SetText(QStringLiteral("C1;10;5;D1;20;6"));
         }},
        {"press codes",
         [&] {
             key.PressCodes()->SetText(QStringLiteral("+A +B"));
         }},
        {"release codes",
         [&] {
             key.ReleaseCodes()->SetText(QStringLiteral("-B -A"));
         }},
        {"raw codes",
         [&] {
             // The old codes are cleared first, so the key holds just the added bytes. They come
             // in as raw data and not as text, and Content compares what GetText makes of them.
             key.PressCodes()->Clear();
             key.PressCodes()->AddRaw(QByteArray::fromHex("F0F1"));
         }},
        {"picture text",
         [&] {
             key.Picture()->SetText(QStringLiteral("Sum"));
         }},
        {"font",
         [&] {
             TFontValue font;
             font.Name = QStringLiteral("Arial");
             font.Height = -20;
             key.Picture()->SetFont(font);
         }},
        {"orientation",
         [&] {
             key.Picture()->SetTextOrientation(1);
         }},
        {"background",
         [&] {
             key.Picture()->SetBackgroundColor(0x0000FF);
         }},
        {"image",
         [&] {
             // Goes through the picture data alone, with the caption and the picture text left as
             // they are, so a state that missed the image would be caught here.
             key.Picture()->SetPicture({QStringLiteral("TBitmap"), QByteArray(64, 'x'), true});
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // The entries change the captured key and take no argument. The lock ends when this lambda
        // returns, before ExpectRestored reads the layout again.
        ExpectRestored([&](TKBLayout& l) {
            TUpdateLock lock(l);
            change.change();
            key.Modify();
        });
    }
}

// The fields a layout file may leave out with their default, each set on its own.
TEST_F(LayoutStateTest, RestoreGivesBackEveryFieldOfEverySection) {
    // These references are shared by all entries, so Restore has to keep the layer and its section
    // objects alive and only refill them.
    TLayer& layer = Layer(1);
    TMSR& msr = *layer.MSR();
    TKeyPosition& position = *layer.KeyLock()->Items(0);
    TIButton& iButton = *layer.IButton();
    TScrollWheel& wheel = *layer.ScrollWheel();
    // Adds one registered key with a number and returns it, so that an entry can go on to set its
    // action. Each restore takes the added key away again, so keys do not pile up from one entry
    // to the next.
    const auto registered = [&] {
        TIButtonKey* key = iButton.RegKeys()->Add();
        key->SetNumberHex(QStringLiteral("0A1B"));
        return key;
    };
    // Each entry has to move its field away from the value the layout starts with: the reader's
    // lights are switched off, while its enter and stop on error are switched on. Setting a value
    // that is already there would fail in ExpectRestored.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"reader sound",
         [&] {
             msr.Notes()->SetText(QStringLiteral("C1;10;5"));
         }},
        {"reader enter",
         [&] {
             msr.SetSendEnter(true);
         }},
        {"reader stop on error",
         [&] {
             msr.SetLockOnErr(true);
         }},
        {"reader lights",
         [&] {
             msr.SetLightIndication(false);
         }},
        {"track off",
         [&] {
             // Tracks count from 0, so this is the third one. The two entries after it take the
             // first and the second, so a state that kept only one track would be noticed.
             msr.Tracks()->Items(2)->SetEnabled(false);
         }},
        {"track prefix",
         [&] {
             msr.Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+F1 -F1"));
         }},
        {"track suffix",
         [&] {
             msr.Tracks()->Items(1)->Suffix()->SetText(QStringLiteral("+F2 -F2"));
         }},
        {"position type",
         [&] {
             position.SetPosType(ptGo3);
         }},
        {"position lock",
         [&] {
             position.SetLockEnabled(true);
         }},
        {"position NCR",
         [&] {
             position.SetNcrEmulation(true);
         }},
        {"position Nixdorf",
         [&] {
             position.SetNixdorfEmulation(true);
         }},
        {"position sound",
         [&] {
             position.Notes()->SetText(QStringLiteral("D1;10;5"));
         }},
        {"position codes",
         [&] {
             position.Codes()->SetText(QStringLiteral("+A -A"));
         }},
        // Codes kept by a position that switches layers.
        {"layer position codes",
         [&] {
             // The type and the codes change together here, so a state may not drop the codes
             // because the type has no use for them.
             position.SetPosType(ptGo2);
             position.Codes()->SetText(QStringLiteral("+B -B"));
         }},
        {"search mode",
         [&] {
             iButton.SetSendCode(false);
         }},
        {"iButton sound",
         [&] {
             iButton.Notes()->SetText(QStringLiteral("E1;10;5"));
         }},
        {"iButton prefix",
         [&] {
             iButton.Prefix()->SetText(QStringLiteral("+F3 -F3"));
         }},
        {"iButton suffix",
         [&] {
             iButton.Suffix()->SetText(QStringLiteral("+F4 -F4"));
         }},
        {"default key to layer 2",
         [&] {
             iButton.SetSendCode(false);
             iButton.DefKey()->SetCodeType(ctGo2);
             iButton.DefKey()->Notes()->SetText(QStringLiteral("C2;20;7;E2;20;7"));
         }},
        {"default key codes",
         [&] {
             iButton.DefKey()->Codes()->SetText(QStringLiteral("+C -C"));
         }},
        {"registered key",
         [&] {
             registered();
         }},
        {"registered key action",
         [&] {
             // Covers type, sound and codes of a key that did not exist before. Going forward
             // again must therefore both add the key and fill in its action.
             TIButtonKey* key = registered();
             key->SetCodeType(ctGo4);
             key->Notes()->SetText(QStringLiteral("G1;5;5"));
             key->Codes()->SetText(QStringLiteral("+D -D"));
         }},
        // Accepted from files so far: two registered keys without a number.
        {"registered keys alike",
         [&] {
             // Neither key gets a number, so a number cannot tell them apart. Both must come back,
             // in the same order, which Content sees as two entries.
             iButton.RegKeys()->Add();
             iButton.RegKeys()->Add()->SetRegistered(false);
             iButton.RegKeys()->Items(1)->SetRegistered(true);
         }},
        {"wheel up",
         [&] {
             wheel.ScrollUp()->Codes()->SetText(QStringLiteral("+Up -Up"));
         }},
        {"wheel down",
         [&] {
             wheel.ScrollDown()->Codes()->SetText(QStringLiteral("+Down -Down"));
         }},
        {"wheel click",
         [&] {
             wheel.SingleClick()->Notes()->SetText(QStringLiteral("A1;5;5"));
         }},
        {"wheel double click",
         [&] {
             wheel.DoubleClick()->Codes()->SetText(QStringLiteral("+ENTER -ENTER"));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ExpectRestored([&](TKBLayout& l) {
            TUpdateLock lock(l);
            change.change();
            // The sections hang on the layout and not on a single key, so here the layout itself
            // is told of the change, still under the lock.
            l.Modify();
        });
    }
}

TEST_F(LayoutStateTest, TheSelectionAndTheModelsKeyPositionsAreNoContent) {
    // A model whose test layout numbers its keys anew.
    layout->SetKeyboard(manager->Keyboards().ItemByID(4));
    layout->MarkSaved(QStringLiteral("/tmp/own.xml"));
    // Reads the places from the model's key definitions, which every layout of that model shares.
    // This is why filling in another layout can move them under this one.
    const auto places = [this] {
        QList<int> numbers;
        for (const auto& def : layout->Keyboard().KeyDefs())
            numbers << def->Left() << def->Top() << def->LogicalNumber();
        return numbers;
    };
    const QList<int> shipped = places();
    const TLayoutState state = TLayoutState::Take(*layout);
    layout->SetSelection({1, 1, 1, 1});
    const TLayoutState moved = TLayoutState::Take(*layout, &state);
    EXPECT_TRUE(moved.SameContent(state));

    // Another layout of the model takes the test layout: this one's keys stay as they were.
    TKBLayout& other = *manager->CreateLayout();
    // Given the very same keyboard object, so the renumbering below reaches the first layout's
    // model too.
    other.SetKeyboard(&layout->Keyboard());
    manager->FillTestLayout(other);
    const QList<int> tested = places();
    // Without a real difference between the two lists, the checks on moved places below would mean
    // nothing.
    ASSERT_NE(tested, shipped);
    const TLayoutState renumbered = TLayoutState::Take(*layout, &moved);
    // Moved places do not make the content differ, so a caller who needs to know about them has to
    // ask MovedPlaces as well.
    EXPECT_TRUE(renumbered.SameContent(state));
    EXPECT_TRUE(renumbered.MovedPlaces(state));

    // With false, the selection comes back but the model's places stay as the other layout left
    // them. The file name is not part of the state and is kept.
    state.Restore(*layout, false);
    EXPECT_EQ(layout->Selection(), (TCellRect{2, 3, 3, 3}));
    EXPECT_EQ(layout->FileName(), QStringLiteral("/tmp/own.xml"));
    EXPECT_EQ(places(), tested);
    // With true, the places return to those at the time of the state. As the model is shared, the
    // other layout sees them move as well.
    state.Restore(*layout, true);
    EXPECT_EQ(places(), shipped);
}

TEST_F(LayoutStateTest, AStepOfTheLargestLayoutCostsWhatItChanged) {
    layout->SetKeyboard(manager->Keyboards().ItemByID(LargestModelID));
    FillLargestWithOwnPictures(*layout);
    const qint64 first = Footprint(History(*layout, 0, {}));
    // One step against none: what the two histories share cancels out, and the difference is the
    // price of changing a single caption.
    const qint64 second = Footprint(History(*layout, 1, RewriteOneCaption));
    // A key's value and the layer's list of keys: no codes (40 of them, 5 KB), melody or
    // picture (4 KB).
    EXPECT_LT(second - first, 4096);
}

// The worst case: every step rewrites all 512 keys of a layout whose pictures all differ.
TEST_F(LayoutStateTest, HundredStepsOfTheLargestLayoutStayWithinTheirBounds) {
    layout->SetKeyboard(manager->Keyboards().ItemByID(LargestModelID));
    FillLargestWithOwnPictures(*layout);
    // 10,485,760 bytes over 100 steps allow about 104,857 a step when one caption changes. The
    // second bound allows about 524,288 a step, or 1,024 for each of the 512 keys.
    EXPECT_LT(Footprint(History(*layout, 100, RewriteOneCaption)), 10 * 1024 * 1024);
    EXPECT_LT(Footprint(History(*layout, 100, RewriteEveryCaption)), 50 * 1024 * 1024);
}

} // namespace
