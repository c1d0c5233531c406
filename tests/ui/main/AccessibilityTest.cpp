#include "AccessibleWalk.h"
#include "main/EveryWindow.h"
#include "model/KeyPicture.h"
#include "model/Keyboard.h"
#include "ui/grid/KeyGrid.h"

#include <QAccessible>
#include <QTest>

class AccessibilityTest : public EveryWindowTest {};

TEST_F(AccessibilityTest, EveryFocusableControlOfEveryWindowHasAName) {
    OpenEveryWindow();
    QStringList unnamed;
    const QList<QWidget*> windows = ProgramWindows();
    EXPECT_GE(windows.size(), 25);
    for (QWidget* window : windows)
        unnamed << AccessibleWalk::UnnamedControls(*window);
    EXPECT_EQ(unnamed.join(QLatin1Char('\n')).toStdString(), "");
}

// The grid reads as a table of keys: a cell tells its place, its caption and what its key
// on the current layer sends; the description has the key type and every layer.
TEST_F(AccessibilityTest, TheKeyGridIsATableWhoseCellsReadTheirKeys) {
    CreateMain();
    Trigger(TCommand::New);
    TKey& key = *Key(Layout(), 0, 3, 2);
    key.SetKeyType(ktMacros);
    key.PressCodes()->SetText(QStringLiteral("+A"));
    key.ReleaseCodes()->SetText(QStringLiteral("-A"));
    Key(Layout(), 1, 3, 2)->SetKeyType(ktGo2);
    Doc()->Refresh();

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Doc()->Grid());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columnCount(), Layout().Keyboard().Width());
    EXPECT_EQ(table->rowCount(), Layout().Keyboard().Height());

    QAccessibleInterface* cell = table->cellAt(1, 2); // row 2, column 3
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name),
              QStringLiteral("Button (3, 2): Press: +A, Release: -A"));
    EXPECT_EQ(cell->text(QAccessible::Description),
              QStringLiteral("Layer 1: Macro, Press: +A, Release: -A\n"
                             "Layer 2: Switch to layer 2\nLayer 3: No action\nLayer 4: No action"));
    ASSERT_TRUE(cell->tableCellInterface());
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
    EXPECT_EQ(grid->child(grid->indexOfChild(cell)), cell);
    EXPECT_EQ(cell->parent(), grid);

    // The current layer's key is the one read; a key cap text belongs to the caption.
    Layout().SetLayerIndex(1);
    key.Picture()->SetText(QStringLiteral("Total"));
    EXPECT_EQ(cell->text(QAccessible::Name),
              QStringLiteral("Button (3, 2) \u201CTotal\u201D: Switch to layer 2"));
}

// A screen reader asks the table for its selection and focus: both follow the cursor keys.
// (The events that tell it so are only sent while a reader listens; the journeys see them.)
TEST_F(AccessibilityTest, TheSelectionAndFocusFollowTheCursor) {
    CreateMain();
    Trigger(TCommand::New);
    TKeyGrid& grid = Doc()->Grid();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    grid.setFocus();
    ASSERT_TRUE(grid.SelectCell(2, 2));
    QTest::keyClick(&grid, Qt::Key_Right);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
    EXPECT_EQ(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{cell});
    EXPECT_TRUE(cell->state().selected);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_EQ(table->focusChild(), cell);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table->tableInterface()->selectedCellCount(), 2);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_TRUE(table->tableInterface()->cellAt(2, 2)->state().focused);
}
