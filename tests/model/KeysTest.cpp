/*
 * Checks keys, the layers that hold them and the groups that join them. The fixture supplies a
 * layout with two layers of twelve keys, a counter of change notifications and shortcuts that
 * reach a layer or a key by layer index, column and row. FillKey and ExpectSameData work as a
 * pair: one gives a key distinctive content, the other compares just that content, so each test
 * checks position, number and state itself. Copying is tried at several levels, from a single key
 * to a whole set of layers.
 */
#include "model/Keys.h"

#include "LayoutFixture.h"
#include "model/KeyGroups.h"
#include "model/Layers.h"

namespace {

using KeysTest = LayoutTest;

void FillKey(TKey& key, TKeyType type, const char* press, const char* release) {
    key.SetText(QStringLiteral("note"));
    key.SetKeyType(type);
    key.SetRepeatKey(true);
    key.Notes()->SetText(QStringLiteral("C1;10;5"));
    key.Picture()->SetText(QStringLiteral("Cap"));
    key.PressCodes()->SetText(QString::fromLatin1(press));
    key.ReleaseCodes()->SetText(QString::fromLatin1(release));
}

// Position, number, pressed state, master key and address are left out on purpose, because the
// copying methods differ in how they treat them.
void ExpectSameData(const TKey& key, const TKey& source) {
    EXPECT_EQ(key.Text(), source.Text());
    EXPECT_EQ(key.KeyType(), source.KeyType());
    EXPECT_EQ(key.RepeatKey(), source.RepeatKey());
    EXPECT_EQ(key.Notes()->GetText(), source.Notes()->GetText());
    EXPECT_EQ(key.Picture()->Text(), source.Picture()->Text());
    EXPECT_EQ(key.PressCodes()->GetText(), source.PressCodes()->GetText());
    EXPECT_EQ(key.ReleaseCodes()->GetText(), source.ReleaseCodes()->GetText());
}

} // namespace

// The item order matters beyond this test: the layout check reports its problems in the same order
// of sections.
TEST_F(KeysTest, LayerHoldsItsSectionsInTraversalOrderWithPaths) {
    const TLayer* layer = Layer(0);
    ASSERT_EQ(layer->Count(), 5);
    EXPECT_EQ(layer->Items(0), layer->MSR());
    EXPECT_EQ(layer->Items(1), layer->KeyLock());
    EXPECT_EQ(layer->Items(2), layer->Keys());
    EXPECT_EQ(layer->Items(3), layer->IButton());
    EXPECT_EQ(layer->Items(4), layer->ScrollWheel());
    EXPECT_EQ(Layer(1)->Index(), 1);

    const TKey* key = Key(0, 3, 2);
    ASSERT_EQ(key->Count(), 4);
    EXPECT_EQ(key->Items(0), key->Notes());
    EXPECT_EQ(key->Items(1), key->Picture());
    EXPECT_EQ(key->Items(2), key->PressCodes());
    EXPECT_EQ(key->Items(3), key->ReleaseCodes());
    // The path counts layers from 1 although Index starts at 0, and it passes over the Keys list
    // between the layer and the button.
    EXPECT_EQ(key->GetPath(), QStringLiteral("Layer 1. Button (3, 2)"));
    EXPECT_EQ(key->PressCodes()->GetPath(),
              QStringLiteral("Layer 1. Button (3, 2). Press scancodes"));
    EXPECT_EQ(Key(1, 1, 1)->ReleaseCodes()->GetPath(),
              QStringLiteral("Layer 2. Button (1, 1). Release scancodes"));
    EXPECT_EQ(key->Notes()->GetPath(), QStringLiteral("Layer 1. Button (3, 2). Sound"));
    EXPECT_EQ(key->Picture()->GetPath(), QStringLiteral("Layer 1. Button (3, 2). Picture"));
}

TEST_F(KeysTest, KeyByPosNamesTheMissingCell) {
    EXPECT_EQ(Layer(0)->FindKey(9, 8), nullptr);
    EXPECT_EQ(ErrorOf([&] { Layer(0)->KeyByPos(9, 8); }),
              QStringLiteral("Button (9, 8) not found."));
}

TEST_F(KeysTest, PlainFieldsDoNotNotifyButTheKeyTypeDoes) {
    // Starts from a saved state, so that any mark found later comes from the setters below.
    layout.MarkSaved(QStringLiteral("a.xml"));
    TKey* key = Key(0, 2, 2);
    key->SetText(QStringLiteral("x"));
    key->SetRepeatKey(true);
    key->SetCol(2);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(layout.IsModified());

    key->SetKeyType(ktMacros);
    // One change gives one notification, although the mark climbs from the key through its list,
    // the layer and the set of layers up to the layout.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(key->Modified());
    EXPECT_TRUE(key->Owner()->Modified());
    EXPECT_TRUE(Layer(0)->Modified());
    EXPECT_TRUE(layout.Layers()->Modified());
    EXPECT_TRUE(layout.IsModified());
}

// Clear removes what the user assigned to the key. What places the key in the layout stays, and so
// do the values kept for other code: master key, address and layer number.
TEST_F(KeysTest, ClearKeepsPositionAndNumberAndEmptiesTheRest) {
    TKey* key = Key(0, 3, 2);
    FillKey(*key, ktMacros, "+A", "-A");
    key->SetPressed(true);
    TKey* master = Key(0, 1, 1);
    key->SetMasterKey(master);
    key->SetAddress(0x1234);
    key->SetLayerNo(1);
    const int number = key->Number();
    // Drops the marks made while filling the key, so the last check shows that Clear itself marks
    // the layout.
    layout.MarkSaved(QStringLiteral("a.xml"));

    key->Clear();

    EXPECT_EQ(key->Col(), 3);
    EXPECT_EQ(key->Row(), 2);
    EXPECT_EQ(key->Number(), number);
    EXPECT_EQ(key->MasterKey(), master);
    EXPECT_EQ(key->Address(), 0x1234);
    EXPECT_EQ(key->LayerNo(), 1);
    EXPECT_TRUE(key->Text().isEmpty());
    EXPECT_FALSE(key->Pressed());
    EXPECT_FALSE(key->RepeatKey());
    EXPECT_EQ(key->KeyType(), ktNone);
    EXPECT_TRUE(key->Notes()->IsEmpty());
    EXPECT_TRUE(key->Picture()->Text().isEmpty());
    EXPECT_TRUE(key->PressCodes()->IsEmpty());
    EXPECT_TRUE(key->ReleaseCodes()->IsEmpty());
    EXPECT_TRUE(layout.IsModified());
}

// AssignData is for copying onto a key that keeps its own place, so position and number stay with
// the target. Assign also takes over column, row and number. Pressed state and address are not
// carried over by AssignData.
TEST_F(KeysTest, AssignDataCopiesContentButNotPositionOrScratchValues) {
    TKey* source = Key(0, 1, 1);
    FillKey(*source, ktGo2, "+LShift", "-LShift");
    source->SetPressed(true);
    source->SetAddress(7);
    TKey* target = Key(0, 2, 1);

    target->AssignData(*source);
    ExpectSameData(*target, *source);
    EXPECT_EQ(target->Col(), 2);
    EXPECT_NE(target->Number(), source->Number());
    EXPECT_FALSE(target->Pressed());
    EXPECT_EQ(target->Address(), 0);

    TKey copy;
    copy.Assign(*source);
    ExpectSameData(copy, *source);
    EXPECT_EQ(copy.Col(), 1);
    EXPECT_EQ(copy.Row(), 1);
    EXPECT_EQ(copy.Number(), source->Number());
}

TEST_F(KeysTest, KeyListLookupsAndCopyByNumber) {
    TKeys source;
    // The source key sits at (7, 7) but has number 5, so its data must land on the key numbered 5,
    // whatever the position.
    FillKey(*source.AddKey(7, 7, 5), ktMacros, "+B", "-B");
    source.AddKey(8, 8, 99);
    TKeys* keys = Layer(0)->Keys();
    ASSERT_EQ(keys->Count(), 12);
    // Numbers run along the rows: with four columns, column 1 of row 2 is 4 + 1 = 5.
    EXPECT_EQ(keys->FindByNumber(5), Key(0, 1, 2));
    EXPECT_EQ(keys->FindByNumber(99), nullptr);

    // Number 99 has no partner in the layer and is passed over without an error or a new key.
    keys->CopyDataByNumber(source);
    EXPECT_EQ(Key(0, 1, 2)->PressCodes()->GetText(), QStringLiteral("+B"));
    EXPECT_EQ(Key(0, 1, 2)->Col(), 1);
    EXPECT_TRUE(Key(0, 2, 2)->PressCodes()->IsEmpty());
}

// Layers are added and removed at the end, so a pointer to the first layer stays valid while the
// count goes from 3 to 2 or from 2 to 4.
TEST(LayersTest, SetCountAddsOrDestroysAtTheEnd) {
    struct Case {
        int from;
        int to;
    };
    for (const Case c : {Case{3, 2}, Case{2, 4}, Case{1, 1}}) {
        TLayers layers;
        layers.SetCount(c.from);
        TLayer* first = layers.Items(0);
        layers.SetCount(c.to);
        ASSERT_EQ(layers.Count(), c.to);
        EXPECT_EQ(layers.Items(0), first);
        for (int i = 0; i < c.to; ++i)
            EXPECT_EQ(layers.Items(i)->Caption(), QStringLiteral("Layer %1").arg(i + 1));
    }
}

// The test above reaches four layers, so the accepted range is 1 to 4. The count is checked before
// anything is touched, which leaves both layers in place after each failure.
TEST(LayersTest, InvalidCountFailsAndChangesNothing) {
    TLayers layers;
    layers.SetCount(2);
    for (int count : {0, -1, 5}) {
        EXPECT_EQ(ErrorOf([&] { layers.SetCount(count); }),
                  QStringLiteral("Invalid layer count: %1").arg(count));
        EXPECT_EQ(layers.Count(), 2);
    }
}

TEST_F(KeysTest, LayersAssignIsADeepCopy) {
    FillKey(*Key(1, 4, 3), ktMacros, "+A", "-A");
    // A text deep inside the tree, reached through reader, track and prefix, shows that the copy
    // goes down to the lowest level.
    Layer(1)->MSR()->Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+B -B"));
    TLayers copy;
    copy.Assign(*layout.Layers());

    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(1)->Caption(), QStringLiteral("Layer 2"));
    ASSERT_EQ(copy.Items(1)->Keys()->Count(), 12);
    const TKey* key = copy.Items(1)->KeyByPos(4, 3);
    // A different object with equal content: the copy has keys of its own and does not point into
    // the source.
    EXPECT_NE(key, Key(1, 4, 3));
    ExpectSameData(*key, *Key(1, 4, 3));
    EXPECT_EQ(key->Number(), Key(1, 4, 3)->Number());
    EXPECT_EQ(copy.Items(1)->MSR()->Tracks()->Items(0)->Prefix()->GetText(),
              QStringLiteral("+B -B"));
    EXPECT_EQ(copy.Items(1)->KeyLock()->Count(), 2);
}

TEST(KeyGroupsTest, IntersectsWhenTheRectanglesShareACell) {
    struct Case {
        TCellRect other;
        bool intersects;
        const char* what;
    };
    // Columns 2 to 4 and rows 2 to 3, both ends included. The rectangle {4, 1, 6, 2} shares just
    // the cell (4, 2), while {5, 2, 6, 3} begins one column too far right. For {3, 1, 3, 5}
    // neither rectangle has a corner inside the other, so comparing corners would miss it; the
    // ranges of columns and rows must be compared.
    const TCellRect group{2, 2, 4, 3};
    const Case cases[] = {
        {{4, 1, 6, 2}, true, "top-right corner inside"},
        {{1, 1, 5, 5}, true, "contains the whole group"},
        {{3, 2, 3, 2}, true, "one cell inside"},
        {{5, 2, 6, 3}, false, "beside it"},
        {{2, 4, 4, 4}, false, "below it"},
        {{3, 1, 3, 5}, true, "crosses it like a plus"},
        {{1, 3, 6, 3}, true, "crosses it sideways"},
    };
    TKeyGroup g;
    g.SetRect(group);
    for (const Case& c : cases)
        EXPECT_EQ(g.Intersects(c.other), c.intersects) << c.what;
}

TEST(KeyGroupsTest, FindGroupAndAssignTakeTheSourceIdentity) {
    TKeyGroups groups;
    groups.Add()->SetRect({1, 1, 2, 2});
    groups.Add()->SetRect({3, 1, 3, 4});
    // (3, 4) is the last cell of the second group, so the far edge belongs to it, and (4, 1) lies
    // one column outside.
    EXPECT_EQ(groups.FindGroup(3, 4), groups.Items(1));
    EXPECT_EQ(groups.FindGroup(4, 1), nullptr);

    TKeyGroups copy;
    // Assign must replace this group; if it appended, the count would be 3.
    copy.Add();
    copy.Assign(groups);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(1)->Rect(), (TCellRect{3, 1, 3, 4}));
    EXPECT_EQ(copy.Items(1)->ID(), groups.Items(1)->ID());
}

// Within a group the top-left key leads the others, but only on a layer where it has a key type.
// On the second layer (2, 2) has one and the top-left key does not, so no key there gets a master.
TEST_F(KeysTest, MasterKeysPointAtAnAssignedTopLeftKeyPerLayer) {
    layout.SetSelection({1, 1, 2, 2});
    layout.GroupSelection();
    Key(0, 1, 1)->SetKeyType(ktMacros); // layer 2's top-left key stays unassigned
    Key(1, 2, 2)->SetKeyType(ktMacros);
    Key(0, 4, 3)->SetMasterKey(Key(0, 1, 1)); // stale value from an earlier run

    layout.UpdateMasterKeys();

    // The leading key does not point at itself; null stands both for a leader and for a key
    // outside any group.
    EXPECT_EQ(Key(0, 1, 1)->MasterKey(), nullptr);
    for (auto [col, row] : {std::pair{2, 1}, {1, 2}, {2, 2}})
        EXPECT_EQ(Key(0, col, row)->MasterKey(), Key(0, 1, 1));
    EXPECT_EQ(Key(0, 3, 1)->MasterKey(), nullptr);
    // This key is in no group, so the update has to reset old values as well as set new ones.
    EXPECT_EQ(Key(0, 4, 3)->MasterKey(), nullptr);
    for (int i = 0; i < Layer(1)->Keys()->Count(); ++i)
        EXPECT_EQ(Layer(1)->Keys()->Items(i)->MasterKey(), nullptr);
}
