/*
 * Checks that a snapshot of a layout can be taken, compared and restored, and that a run of
 * snapshots stays small. SetUp builds one layout over the shipped data with a caption, press
 * codes, a selection and a group, so each tested change has something to alter. The restore test
 * walks a table of changes and swaps the layout between its two snapshots, comparing the layout's
 * file text each time. The last two tests measure what a history of snapshots costs on the largest
 * model.
 */
#include "manager/LayoutSnapshot.h"

#include "ManagerFixture.h"
#include "QtPrinters.h"
#include "SnapshotHistory.h"
#include "model/KeyGroups.h"
#include "model/Keyboards.h"

namespace {

class LayoutSnapshotTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartShipped();
        layout = manager->CreateLayout();
        layout->SetKeyboard(manager->Keyboards().ItemByID(1));
        TUpdateLock lock(*layout);
        Key(0, 2, 3)->SetText(QStringLiteral("ENTER"));
        Key(1, 2, 3)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
        // The selection takes in the captioned key, so clearing the selected keys or ungrouping
        // them later really alters the layout.
        layout->SetSelection({2, 3, 3, 3});
        layout->GroupSelection();
    }

    TKey* Key(int layer, int col, int row) const {
        return layout->Layers()->Items(layer)->KeyByPos(col, row);
    }
    QByteArray Xml() const { return manager->LayoutToText(*layout); }

    TKBLayout* layout = nullptr;
};

TEST_F(LayoutSnapshotTest, RestoreGivesBackEveryKindOfState) {
    const struct {
        const char* name;
        std::function<void(TKBLayout&)> change;
    } changes[] = {
        {"keys",
         [](TKBLayout& l) {
             l.ClearSelectedKeys();
         }},
        // A key that is no macro keeps its codes (for when it is one again): the file does not.
        {"kept codes",
         [this](TKBLayout&) {
             Key(1, 2, 3)->SetKeyType(ktMacros);
         }},
        {"groups",
         [](TKBLayout& l) {
             l.UngroupSelection();
         }},
        {"sections",
         [](TKBLayout& l) {
             l.Layers()->Items(1)->KeyLock()->Items(0)->SetLockEnabled(true);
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
        const QByteArray before = Xml();
        const TLayoutSnapshot snapshot = TLayoutSnapshot::Take(*manager, *layout);
        EXPECT_TRUE(snapshot.Text() == before);
        change.change(*layout);
        const QByteArray after = Xml();
        // Guards against an entry that changes nothing, for which the checks below would prove
        // nothing. A failure here leaves the whole test, so later entries are not run.
        ASSERT_NE(before, after);
        const TLayoutSnapshot changed = TLayoutSnapshot::Take(*manager, *layout, &snapshot);
        EXPECT_FALSE(changed.SameContent(snapshot));

        snapshot.Restore(*manager, *layout);
        EXPECT_TRUE(Xml() == before);
        changed.Restore(*manager, *layout);
        EXPECT_TRUE(Xml() == after);
        // Leaves the layout as the entry found it, so that each entry starts from the same state.
        snapshot.Restore(*manager, *layout);
    }
}

TEST_F(LayoutSnapshotTest, TheSelectionIsNoContentAndTheFileStays) {
    layout->MarkSaved(QStringLiteral("/tmp/own.xml"));
    const TLayoutSnapshot snapshot = TLayoutSnapshot::Take(*manager, *layout);
    layout->SetSelection({1, 1, 1, 1});
    const TLayoutSnapshot moved = TLayoutSnapshot::Take(*manager, *layout, &snapshot);
    EXPECT_TRUE(moved.SameContent(snapshot));
    // The text does carry the selection, so SameContent cannot be a plain comparison of the two
    // texts.
    EXPECT_FALSE(moved.Text() == snapshot.Text());

    snapshot.Restore(*manager, *layout);
    EXPECT_EQ(layout->Selection(), (TCellRect{2, 3, 3, 3}));
    EXPECT_EQ(layout->FileName(), QStringLiteral("/tmp/own.xml"));
}

TEST_F(LayoutSnapshotTest, AStepOfTheLargestLayoutCostsWhatItChanged) {
    layout->SetKeyboard(manager->Keyboards().ItemByID(LargestModelID));
    FillLargestWithOwnPictures(*layout);
    const qint64 size = manager->LayoutToText(*layout).size();
    const qint64 first = Footprint(History(*manager, *layout, 0, {}));
    EXPECT_GT(first, size);
    const qint64 second = Footprint(History(*manager, *layout, 1, RewriteOneCaption));
    // The difference between a history of one step and one of none is the cost of that step. For a
    // layout text of 1,000,000 bytes the step may take less than 50,000.
    EXPECT_LT(second - first, size / 20);
}

// The worst case: every step rewrites all 512 keys of a layout whose pictures all differ.
TEST_F(LayoutSnapshotTest, HundredStepsOfTheLargestLayoutStayWithinFiftyMegabytes) {
    layout->SetKeyboard(manager->Keyboards().ItemByID(LargestModelID));
    FillLargestWithOwnPictures(*layout);
    const qint64 bytes = Footprint(History(*manager, *layout, 100, RewriteEveryCaption));
    // 52,428,800 bytes over 100 steps leave about 524,288 a step, or about 1,024 for each of the
    // 512 keys.
    EXPECT_LT(bytes, 50 * 1024 * 1024);
}

} // namespace
