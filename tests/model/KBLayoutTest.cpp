/*
 * These tests cover the layout as a whole: binding to a keyboard model, selection, groups, the
 * modified state, copying, and the links that observe it. Most use a fixture with a bound model of
 * 4 by 3 keys on two layers and a counter, `changes`, of the layout's notifications. Content
 * changes inside an update are reported once, when the outermost update ends, while selection and
 * layer changes are reported at once and do not mark the layout modified. Several tests destroy or
 * rebuild keys, layouts or links to check that no stale pointer stays behind.
 */
#include "LayoutFixture.h"
#include "model/KBLayoutLink.h"
#include "model/KBLayouts.h"

namespace {

using KBLayoutTest = LayoutTest;

// Every selected key is a live key of the current layer inside the selection.
void ExpectSelectionConsistent(const TKBLayout& layout) {
    const TKeys* keys = layout.CurrentLayer()->Keys();
    int inside = 0;
    for (int i = 0; i < keys->Count(); ++i) {
        // Counted from the keys themselves, not from the selection under test, so a selected key
        // that is missing shows up as a different count.
        if (keys->Items(i)->Contains(layout.Selection()))
            ++inside;
    }
    EXPECT_EQ(layout.SelectedKeys().Count(), inside);
    for (const TKey* key : layout.SelectedKeys()) {
        // The owner has to be the current layer's key list; a key left over from another layer or
        // layout would fail here.
        EXPECT_EQ(key->Owner(), keys);
        EXPECT_TRUE(key->Contains(layout.Selection()));
    }
}

} // namespace

TEST_F(KBLayoutTest, BindingBuildsLayersKeysAndKeyLockPositions) {
    ASSERT_EQ(layout.Layers()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Layer(i)->Keys()->Count(), 12);
        EXPECT_EQ(Layer(i)->KeyLock()->Count(), 2);
    }
    // Keys are numbered row by row, so column 4 of row 3 is 2 * 4 + 4 = 12.
    EXPECT_EQ(Key(1, 4, 3)->Number(), 12);
    EXPECT_EQ(layout.ColCount(), 4);
    EXPECT_EQ(layout.RowCount(), 3);
    EXPECT_TRUE(layout.Modified());
    EXPECT_EQ(layout.Version(), 0x020A);

    const TKey* key = Key(0, 1, 1);
    layout.SetKeyboard(&keyboard); // the bound model already: nothing happens
    // The same pointer shows that the keys were not rebuilt, which would have invalidated pointers
    // held elsewhere.
    EXPECT_EQ(Key(0, 1, 1), key);
    EXPECT_EQ(changes, 0);
}

TEST(KBLayoutUnboundTest, ValuesOfTheModelFailWithoutOne) {
    TKBLayout layout;
    EXPECT_FALSE(layout.HasKeyboard());
    // Wrapped in functions so that one loop can check that each call fails with the same message.
    const std::vector<std::function<void()>> reads = {
        [&] { layout.Keyboard(); },       [&] { layout.ColCount(); },  [&] { layout.RowCount(); },
        [&] { layout.KeyboardID(); },     [&] { layout.HasReader(); }, [&] { layout.SelectAll(); },
        [&] { layout.UpdateKeyboard(); },
    };
    for (const auto& read : reads)
        EXPECT_EQ(ErrorOf(read), QStringLiteral("Keyboard is not assigned"));
    // Not bound yet: nothing to select, nothing to pick.
    layout.SetSelection({1, 1, 2, 2});
    EXPECT_TRUE(layout.SelectedKeys().IsEmpty());
    EXPECT_EQ(layout.SelectedPicture(), nullptr);
    EXPECT_FALSE(layout.KeyExists(1, 1));
}

TEST(KBLayoutUnboundTest, BindingToAnInvalidModelFailsAndReleasesTheLock) {
    struct Case {
        int layers;
        int keyPos;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, "Invalid layer count: 0"},
        {-2, 0, "Invalid layer count: -2"},
        // A definition file's count, refused before any layer is made.
        {2000000000, 0, "Invalid layer count: 2000000000"},
        {2, 9, "Maximum keylock position number is 8"},
    };
    for (const Case& c : cases) {
        TKeyboard keyboard;
        FillKeyboard(keyboard, 2, 2, c.layers, c.keyPos);
        TKBLayout layout;
        int changes = 0;
        layout.SetOnChange([&](TMComponent*) { ++changes; });
        EXPECT_EQ(ErrorOf([&] { layout.SetKeyboard(&keyboard); }), QString::fromLatin1(c.message));
        // A failed binding has to undo its BeginUpdate; a count left above zero would hold back
        // later notifications.
        EXPECT_EQ(layout.UpdateCount(), 0);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(KBLayoutTest, RebindingKeepsContentByLogicalNumber) {
    // Content goes to keys 1, 12 and 2. The new model below keeps the first two numbers and drops
    // 2.
    Key(0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Key(1, 4, 3)->SetText(QStringLiteral("twelve"));
    Key(0, 2, 1)->SetKeyType(ktGoUp);

    // The same numbers at new places, one number dropped, one new one.
    TKeyboard moved;
    moved.SetWidth(5);
    moved.SetHeight(1);
    moved.SetLayers(2);
    // Number 1 moves to column 5 and 12 to column 4, while 40 is new. None stays in its old cell,
    // so matching by position would give wrong content.
    for (auto [col, number] : {std::pair{5, 1}, {4, 12}, {3, 40}}) {
        TKeyDef* def = moved.KeyDefs().Add();
        def->SetLeft(col);
        def->SetTop(1);
        def->SetLogicalNumber(number);
    }
    layout.SetKeyboard(&moved);

    ASSERT_EQ(Layer(0)->Keys()->Count(), 3);
    // The list follows the order of the definitions, so its first key is the one in column 5 and
    // not the leftmost.
    EXPECT_EQ(Layer(0)->Keys()->Items(0), Key(0, 5, 1)); // in definition order
    EXPECT_EQ(Key(0, 5, 1)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    EXPECT_EQ(Key(1, 4, 1)->Text(), QStringLiteral("twelve"));
    // Number 40 had no content before, so its key starts blank although column 3 of row 1 held key
    // 3 in the old model.
    EXPECT_EQ(Key(0, 3, 1)->KeyType(), ktNone);
    EXPECT_TRUE(Key(0, 3, 1)->PressCodes()->IsEmpty());
    EXPECT_EQ(Layer(0)->KeyLock()->Count(), 0);
}

TEST_F(KBLayoutTest, ObserversRunOncePerOutermostUpdate) {
    TKBLayoutLink first;
    TKBLayoutLink second;
    std::vector<int> calls;
    // Records a positive number if the handler is given its own link and a negative one otherwise,
    // so the list shows both the order of the calls and the argument.
    first.SetOnChange([&](TKBLayoutLink* link) { calls.push_back(link == &first ? 1 : -1); });
    second.SetOnChange([&](TKBLayoutLink* link) { calls.push_back(link == &second ? 2 : -2); });
    first.SetLayout(&layout);
    second.SetLayout(&layout);
    EXPECT_TRUE(calls.empty()); // attaching calls nobody
    layout.MarkSaved(QStringLiteral("a.xml"));

    TKey* key = Key(1, 2, 3);
    {
        TUpdateLock outer(layout);
        {
            TUpdateLock inner(layout);
            key->SetKeyType(ktMacros);
            key->PressCodes()->SetText(QStringLiteral("+A"));
        }
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(calls.empty());
        // The modified flag travels up to the layout at once; only the notifications wait for the
        // end of the update.
        for (const TMComponent* node :
             {static_cast<TMComponent*>(key), key->Owner(), static_cast<TMComponent*>(Layer(1)),
              static_cast<TMComponent*>(layout.Layers()), static_cast<TMComponent*>(&layout)})
            EXPECT_TRUE(node->Modified());
    }
    EXPECT_EQ(changes, 1);
    // Links are called in the order they were attached, once each, whatever the number of changes.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // An update of a layout that is modified already notifies again, even with no change.
    layout.BeginUpdate();
    key->SetText(QStringLiteral("plain"));
    layout.EndUpdate();
    EXPECT_EQ(changes, 2);
}

TEST_F(KBLayoutTest, SelectionAndLayerIndexNotifyWithoutMarkingModified) {
    layout.MarkSaved(QStringLiteral("a.xml"));
    layout.SetSelection({2, 1, 3, 2});
    EXPECT_EQ(changes, 1);
    // Setting the same rectangle again is no change and must not notify.
    layout.SetSelection({2, 1, 3, 2});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(layout.SelectedKeys().Count(), 4);
    EXPECT_EQ(layout.SelectedKeys().Items(0), Key(0, 2, 1));

    {
        TUpdateLock lock(layout);
        layout.SetLayerIndex(1);
        // The notification arrives although the update is still open: a layer switch is not held
        // back as a content change is.
        EXPECT_EQ(changes, 2);
        layout.SetLayerIndex(1);
        EXPECT_EQ(changes, 2);
    }
    EXPECT_EQ(changes, 2); // nothing was modified inside the update
    // The selection is a rectangle, so after the layer switch it yields the keys at the same
    // places on the new layer.
    EXPECT_EQ(layout.SelectedKeys().Items(0), Key(1, 2, 1));
    EXPECT_FALSE(layout.IsModified());

    // SelectedKeys() copes with the missing layer by returning nothing, while CurrentLayer()
    // throws.
    layout.SetLayerIndex(7); // not checked; the current layer then fails
    EXPECT_TRUE(layout.SelectedKeys().IsEmpty());
    EXPECT_EQ(ErrorOf([&] { layout.CurrentLayer(); }),
              QStringLiteral("List index out of bounds (7)"));
}

TEST_F(KBLayoutTest, SelectionTextAndSelectCommands) {
    struct Case {
        TCellRect selection;
        bool multi;
        const char* text;
    };
    // Rectangles are left, top, right, bottom, both ends included. A single column of several rows
    // is still a multiple selection.
    const Case cases[] = {
        {{3, 2, 3, 2}, false, "Button (3, 2)"},
        {{1, 1, 4, 2}, true, "Buttons (1,1)-(4,2)"},
        {{2, 1, 2, 3}, true, "Buttons (2,1)-(2,3)"},
    };
    for (const Case& c : cases) {
        layout.SetSelection(c.selection);
        EXPECT_EQ(layout.HasMultiSelection(), c.multi);
        EXPECT_EQ(layout.SelectionText(), QString::fromLatin1(c.text));
    }

    layout.SelectAll();
    EXPECT_EQ(layout.Selection(), (TCellRect{1, 1, 4, 3}));
    EXPECT_EQ(layout.SelectedKeys().Count(), 12);

    // Given a key of the second layer, the call selects that key's cell; the rectangle itself
    // holds no layer.
    layout.SelectByID(Key(1, 4, 2)->ID());
    EXPECT_EQ(layout.Selection(), (TCellRect{4, 2, 4, 2}));
    layout.SelectByID(Key(0, 1, 1)->PressCodes()->ID()); // not a key: ignored
    layout.SelectByID(-5);
    EXPECT_EQ(layout.Selection(), (TCellRect{4, 2, 4, 2}));
}

TEST_F(KBLayoutTest, SelectedKeysNeverOutliveTheirKeys) {
    layout.SetSelection({1, 1, 2, 2});
    ExpectSelectionConsistent(layout);

    TKBLayout source;
    TKeyboard other;
    FillKeyboard(other, 3, 3, 2);
    source.SetKeyboard(&other);
    source.SetSelection({1, 1, 2, 2});
    // Assign replaces the layout's keys with those of a 3 by 3 model, so selected keys remembered
    // from before would now point to destroyed ones.
    layout.Assign(source);
    ExpectSelectionConsistent(layout);
    EXPECT_EQ(layout.SelectedKeys().Count(), 4);

    layout.SetKeyboard(&keyboard); // rebuilds every key
    ExpectSelectionConsistent(layout);

    layout.Layers()->Items(0)->Keys()->Clear(); // behind the layout's back
    // The selected keys must be gone as soon as the list is cleared, even though the layout itself
    // was not asked to do it.
    EXPECT_TRUE(layout.SelectedKeys().IsEmpty());

    layout.UpdateKeyboard();
    ExpectSelectionConsistent(layout);
    layout.Clear();
    EXPECT_TRUE(layout.SelectedKeys().IsEmpty());
    // Clear removes the layers but keeps the selection rectangle and the bound model, so the
    // layout can be built again.
    EXPECT_EQ(layout.Layers()->Count(), 0);
    EXPECT_EQ(layout.Selection(), (TCellRect{1, 1, 2, 2}));
    EXPECT_TRUE(layout.HasKeyboard());
}

TEST_F(KBLayoutTest, SelectedPictureIsTheGroupsTopLeftOnTheFirstLayer) {
    layout.SetSelection({2, 2, 3, 3});
    layout.GroupSelection();
    layout.SetLayerIndex(1);

    // The cell lies inside the group from (2,2) to (3,3), so the picture is that of key (2,2),
    // taken from the first layer although the second is current.
    layout.SetSelection({3, 3, 3, 3});
    EXPECT_EQ(layout.SelectedPicture(), Key(0, 2, 2)->Picture());
    // The top-left cell (1,3) is in no group, so its own picture counts, even though the selection
    // crosses the group further right.
    layout.SetSelection({1, 3, 4, 3});
    EXPECT_EQ(layout.SelectedPicture(), Key(0, 1, 3)->Picture());
    layout.SetSelection({9, 9, 9, 9});
    EXPECT_EQ(layout.SelectedPicture(), nullptr);

    // A group whose top-left cell holds no key (groups survive rebinding).
    layout.KeyGroups()->Add()->SetRect({0, 1, 1, 1});
    // Cell (1,1) belongs to the new group, whose top-left is in column 0. Columns start at 1, so
    // no key is found there.
    layout.SetSelection({1, 1, 1, 1});
    EXPECT_EQ(ErrorOf([&] { layout.SelectedPicture(); }),
              QStringLiteral("Button (0, 1) not found."));
}

TEST_F(KBLayoutTest, ClearSelectedKeysClearsEveryLayerOnce) {
    for (int layer = 0; layer < 2; ++layer) {
        Key(layer, 1, 1)->PressCodes()->SetText(QStringLiteral("+A"));
        Key(layer, 2, 1)->PressCodes()->SetText(QStringLiteral("+B"));
    }
    // Covers column 1 only; the codes set in column 2 have to survive on both layers.
    layout.SetSelection({1, 1, 1, 3});
    // SetSelection notifies too, so the counter is reset to count the clearing alone.
    changes = 0;
    layout.ClearSelectedKeys();
    EXPECT_EQ(changes, 1);
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_TRUE(Key(layer, 1, 1)->PressCodes()->IsEmpty());
        EXPECT_EQ(Key(layer, 2, 1)->PressCodes()->GetText(), QStringLiteral("+B"));
    }
}

TEST_F(KBLayoutTest, ModifiedStateFollowsFileNameAndChanges) {
    TKBLayout fresh;
    // A layout that was never saved counts as modified, even without any content.
    EXPECT_TRUE(fresh.IsModified());
    EXPECT_TRUE(layout.IsModified());
    layout.MarkSaved(QStringLiteral("/tmp/a.xml"));
    EXPECT_FALSE(layout.IsModified());
    EXPECT_FALSE(Key(0, 1, 1)->Modified());
    EXPECT_EQ(layout.FileName(), QStringLiteral("/tmp/a.xml"));
    // A change deep inside a key is enough to make the whole layout modified.
    Key(0, 1, 1)->Notes()->SetText(QStringLiteral("C1;1;1"));
    EXPECT_TRUE(layout.IsModified());
    // Without a file name the layout still counts as modified, although its changes were just
    // marked as saved.
    layout.MarkSaved({});
    EXPECT_TRUE(layout.IsModified());
}

TEST_F(KBLayoutTest, GroupCommandsRefuseOverlapsAndUngroupOnce) {
    layout.SetSelection({2, 2, 4, 2});
    layout.GroupSelection();
    ASSERT_EQ(layout.KeyGroups()->Count(), 1);
    EXPECT_EQ(layout.KeyGroups()->Items(0)->Rect(), (TCellRect{2, 2, 4, 2}));
    EXPECT_EQ(layout.FindGroup(3, 2), layout.KeyGroups()->Items(0));

    // Three ways to overlap the group in row 2: sharing one corner cell, containing it entirely,
    // and crossing it from row 1 to row 3.
    for (const TCellRect selection :
         {TCellRect{1, 1, 2, 2}, TCellRect{1, 1, 4, 3}, TCellRect{3, 1, 3, 3}}) {
        layout.SetSelection(selection);
        EXPECT_TRUE(layout.SelectionIntersectsGroup());
        EXPECT_EQ(ErrorOf([&] { layout.GroupSelection(); }), QStringLiteral("Groups intersection"));
        EXPECT_EQ(layout.KeyGroups()->Count(), 1);
    }

    layout.SetSelection({1, 3, 2, 3});
    layout.GroupSelection();
    layout.MarkSaved(QStringLiteral("a.xml"));
    changes = 0;
    // Row 4 lies outside the 3 rows and touches no group, so ungrouping here must neither remove
    // anything nor mark the layout modified.
    layout.SetSelection({4, 4, 4, 4});
    layout.UngroupSelection();
    EXPECT_EQ(layout.KeyGroups()->Count(), 2);
    EXPECT_FALSE(layout.IsModified());

    // Cell (2,2) is part of the first group and row 3 covers the second. Touching one cell is
    // enough to dissolve a group.
    layout.SetSelection({1, 2, 2, 3}); // touches both
    // Reset after the selection's own notification, so the single change counted below comes from
    // removing both groups together.
    changes = 0;
    layout.UngroupSelection();
    EXPECT_EQ(layout.KeyGroups()->Count(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(layout.IsModified());
}

TEST_F(KBLayoutTest, ClearNonMacroCodesKeepsOnlyMacroCodes) {
    for (TKeyType type : {ktMacros, ktGo2, ktNone, ktTemp4}) {
        // Derives a separate cell from each type's value, filling the 4 columns row by row: a
        // value of 6 gives column 1 + 6 % 4 = 3 and row 1 + 6 / 4 = 2. The check below repeats the
        // formula to find the same key.
        TKey* key = Key(1, 1 + static_cast<int>(type) % 4, 1 + static_cast<int>(type) / 4);
        key->SetKeyType(type);
        key->PressCodes()->SetText(QStringLiteral("+A"));
        key->ReleaseCodes()->SetText(QStringLiteral("-A"));
    }
    layout.ClearNonMacroCodes();
    for (TKeyType type : {ktMacros, ktGo2, ktNone, ktTemp4}) {
        const TKey* key = Key(1, 1 + static_cast<int>(type) % 4, 1 + static_cast<int>(type) / 4);
        EXPECT_EQ(key->PressCodes()->IsEmpty(), type != ktMacros) << int(type);
        EXPECT_EQ(key->ReleaseCodes()->IsEmpty(), type != ktMacros) << int(type);
    }
}

TEST_F(KBLayoutTest, AssignCopiesContentButNotEditingState) {
    TKBLayout target;
    // The source must have a model, since the copy's layers and keys are built from it; an unbound
    // source is refused.
    EXPECT_EQ(ErrorOf([&] { layout.Assign(target); }), QStringLiteral("Keyboard is not assigned"));

    Key(1, 3, 3)->PressCodes()->SetText(QStringLiteral("+LShift"));
    Layer(0)->KeyLock()->Items(1)->Codes()->SetText(QStringLiteral("+B -B"));
    layout.SetSelection({1, 1, 2, 1});
    layout.GroupSelection();
    layout.MarkSaved(QStringLiteral("x.xml"));
    // The layer index and the program version are set to values other than 0, so copying them by
    // mistake would show in the target.
    layout.SetLayerIndex(1);
    layout.SetProgramVersion(0x0300);
    int targetChanges = 0;
    target.SetOnChange([&](TMComponent*) { ++targetChanges; });

    target.Assign(layout);

    // The whole copy runs as one update: layers, keys, groups and selection together give a single
    // notification.
    EXPECT_EQ(targetChanges, 1);
    // The model is shared by address and not copied, so both layouts now depend on the same
    // keyboard object.
    EXPECT_EQ(&target.Keyboard(), &keyboard);
    EXPECT_EQ(target.FileName(), QStringLiteral("x.xml"));
    EXPECT_EQ(target.Selection(), layout.Selection());
    EXPECT_EQ(target.LayerIndex(), 0);
    EXPECT_EQ(target.ProgramVersion(), 0);
    EXPECT_EQ(target.Layers()->Items(1)->KeyByPos(3, 3)->PressCodes()->GetText(),
              QStringLiteral("+LShift"));
    EXPECT_EQ(target.Layers()->Items(0)->KeyLock()->Items(1)->Codes()->GetText(),
              QStringLiteral("+B -B"));
    ASSERT_EQ(target.KeyGroups()->Count(), 1);
    // Groups keep their identifiers, so an identifier taken from the source finds the same group
    // in the copy.
    EXPECT_EQ(target.KeyGroups()->Items(0)->ID(), layout.KeyGroups()->Items(0)->ID());
    ASSERT_EQ(target.SelectedKeys().Count(), 2);
    // The selection is copied as a rectangle and resolved again, so its keys belong to the
    // target's first layer and not to the source.
    EXPECT_EQ(target.SelectedKeys().Items(0)->Owner()->Owner(), target.Layers()->Items(0));
}

TEST_F(KBLayoutTest, LinksDetachFromEitherSide) {
    auto link = std::make_unique<TKBLayoutLink>();
    int calls = 0;
    link->SetOnChange([&](TKBLayoutLink*) { ++calls; });
    link->SetLayout(&layout);
    // Attaching to the same layout twice must register the link once, or a second entry would be
    // left behind when the link is destroyed.
    link->SetLayout(&layout);
    EXPECT_EQ(layout.LinkCount(), 1);
    link.reset();
    EXPECT_EQ(layout.LinkCount(), 0);
    Key(0, 1, 1)->SetKeyType(ktMacros); // would reach a destroyed link

    // Declared outside the block so that it outlives the layout, whose destruction has to reset
    // the link's pointer.
    TKBLayoutLink survivor;
    {
        TKBLayout temporary;
        survivor.SetLayout(&temporary);
    }
    EXPECT_EQ(survivor.Layout(), nullptr);

    // A link that detaches another while being called.
    TKBLayoutLink first;
    TKBLayoutLink second;
    // `first` is called before `second` and detaches it while the layout is still going through
    // its links, so `second` must be skipped in that same round.
    first.SetOnChange([&](TKBLayoutLink*) { second.SetLayout(nullptr); });
    second.SetOnChange([&](TKBLayoutLink*) { ++calls; });
    first.SetLayout(&layout);
    second.SetLayout(&layout);
    layout.SetSelection({2, 2, 2, 2});
    EXPECT_EQ(calls, 0);
}

TEST(KBLayoutsTest, OwnsItsLayoutsUntilTheyAreDeleted) {
    // Declared before the list so that it is still alive when the list destroys its layouts.
    TKBLayoutLink link;
    {
        TKBLayouts layouts;
        TKBLayout* first = layouts.Add();
        TKBLayout* second = layouts.Add();
        ASSERT_EQ(layouts.Count(), 2);
        // A layout deleted directly takes itself out of the list, which would otherwise destroy it
        // a second time.
        delete first;
        ASSERT_EQ(layouts.Count(), 1);
        EXPECT_EQ(layouts.Items(0), second);
        link.SetLayout(second);
    }
    // The list destroyed `second` at the end of the block, and that cleared the link just as
    // deleting the layout directly would.
    EXPECT_EQ(link.Layout(), nullptr);
}
