/*
 * Drives a real grid widget with mouse and key events and checks the selection that reaches the
 * layout. Input goes to the grid, the layout reports the change, and the handler set in the
 * fixture refreshes the grid from the layout, so each test covers the whole round trip. Selected()
 * reads the layout's side, while grid.Selection(), CurrentCell() and IsSelected() read the grid's.
 * Rectangles are given as left, top, right, bottom.
 */
#include "GridFixture.h"
#include "QtGeometryPrinters.h"
#include "ui/grid/KeyGrid.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A 5 x 4 model without keys at (3, 2) and (4, 2), shown in a focused, visible grid.
class KeyGridSelectionTest : public ::testing::Test {
protected:
    KeyGridSelectionTest()
        : fixture(5, 4, 1, {QPoint(3, 2), QPoint(4, 2)}),
          grid(fixture.Layout(), fixture.Settings()) {
        grid.resize(330, 229);
        grid.show();
        grid.setFocus();
        grid.Refresh();
        // Without this Refresh() the grid would not follow selections made directly on the layout,
        // which RefreshTakesTheLayoutsSelection depends on.
        fixture.Layout().SetOnChange([this](TMComponent*) {
            ++changes;
            grid.Refresh();
        });
    }

    QPoint Centre(int col, int row) const { return grid.Geometry().CellRect(col, row).center(); }
    void Click(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&grid, Qt::LeftButton, modifiers, Centre(col, row));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&grid, key, modifiers);
    }
    TCellRect Selected() { return fixture.Layout().Selection(); }

    // Declared before the grid, which is constructed from its layout and settings; members are
    // destroyed in reverse, so the grid goes first.
    TGridLayout fixture;
    TKeyGrid grid;
    int changes = 0;
};

} // namespace

TEST_F(KeyGridSelectionTest, AClickSelectsTheCellAndTheLayoutFollows) {
    Click(2, 3);
    EXPECT_EQ(Selected(), (TCellRect{2, 3, 2, 3}));
    EXPECT_EQ(grid.CurrentCell(), QPoint(2, 3));
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(grid.IsSelected(2, 3));
    EXPECT_FALSE(grid.IsSelected(2, 2));
}

TEST_F(KeyGridSelectionTest, CellsWithoutAKeyAndHeadersNeverMoveTheSelection) {
    Click(2, 3);
    Click(3, 2);
    Click(0, 2);
    Click(2, 0);
    EXPECT_EQ(Selected(), (TCellRect{2, 3, 2, 3}));
    EXPECT_FALSE(grid.SelectCell(4, 2));
}

TEST_F(KeyGridSelectionTest, ShiftClickAndDraggingSpanFromTheAnchor) {
    Click(4, 4);
    Click(2, 1, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (TCellRect{2, 1, 4, 4}));
    // The rectangle may hold cells without a key.
    EXPECT_TRUE(grid.IsSelected(3, 2));
    // The anchor stays where it was, even after the layout handed the selection back.
    Click(5, 3, Qt::ShiftModifier);
    // Measured from the anchor (4, 4). Had the refresh moved the anchor to the rectangle's corner
    // (2, 1), this would be {2, 1, 5, 3}.
    EXPECT_EQ(Selected(), (TCellRect{4, 3, 5, 4}));

    QTest::mousePress(&grid, Qt::LeftButton, {}, Centre(1, 1));
    // A move during a drag has no button that caused it, but the left one among those held down.
    QMouseEvent move(QEvent::MouseMove, Centre(2, 3), grid.mapToGlobal(Centre(2, 3)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Centre(2, 3));
    EXPECT_EQ(Selected(), (TCellRect{1, 1, 2, 3}));
}

TEST_F(KeyGridSelectionTest, ArrowKeysSkipCellsWithoutAKeyAndShiftExtends) {
    Click(2, 2);
    Key(Qt::Key_Right);
    EXPECT_EQ(Selected(), (TCellRect{5, 2, 5, 2}));
    Key(Qt::Key_Right); // the last column: nowhere to go
    EXPECT_EQ(Selected(), (TCellRect{5, 2, 5, 2}));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    // The anchor stays at (5, 2) while the moving end goes to (5, 3), then (4, 3). Home therefore
    // works in row 3 and, without Shift, drops the range.
    EXPECT_EQ(Selected(), (TCellRect{4, 2, 5, 3}));
    Key(Qt::Key_Home);
    EXPECT_EQ(Selected(), (TCellRect{1, 3, 1, 3}));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (TCellRect{5, 4, 5, 4}));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Selected(), (TCellRect{5, 1, 5, 1}));
}

TEST_F(KeyGridSelectionTest, EnterAndDoubleClickAskToEditTheKey) {
    QSignalSpy edits(&grid, &TKeyGrid::EditRequested);
    Click(1, 1);
    Key(Qt::Key_Return);
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, Centre(2, 1));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, Centre(3, 2));
    // One request from Return and one from the double click on (2, 1); cell (3, 2) has no key to
    // edit.
    EXPECT_EQ(edits.count(), 2);
}

TEST_F(KeyGridSelectionTest, RefreshTakesTheLayoutsSelection) {
    fixture.Layout().SelectAll();
    EXPECT_EQ(grid.Selection(), (TCellRect{1, 1, 5, 4}));
    EXPECT_TRUE(grid.IsSelected(3, 2));
    fixture.Layout().SetSelection({});
    EXPECT_EQ(grid.Selection(), TCellRect());
    EXPECT_FALSE(grid.CurrentCell());
    // Without a current cell the keys start at the first key.
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), (TCellRect{1, 1, 1, 1}));
}
