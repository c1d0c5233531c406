/*
 * Pins the arithmetic behind the key grid to literal pixel values: how a client area is split into
 * headers, key cells and lines, how a point maps back to a cell, and where pictures, text and
 * group edges go inside one. The first five tests query an object built by Grid(); the others call
 * static functions and need no such object. Column 0 and row 0 are the headers, so keys start at
 * (1, 1).
 */
#include "ui/grid/KeyGridGeometry.h"

#include "QtGeometryPrinters.h"

#include <gtest/gtest.h>

namespace {

// The counts include the header column and row: 16 x 8 keys are passed as 17 x 9.
TKeyGridGeometry Grid(int cols, int rows, QSize client, int lineWidth = 1) {
    TKeyGridGeometry geometry;
    geometry.SetLineWidth(lineWidth);
    geometry.SetClientSize(client);
    geometry.SetCounts(cols, rows);
    return geometry;
}

} // namespace

TEST(KeyGridGeometryTest, KeyCellsShareTheClientAreaAndTheLastTakesTheRemainder) {
    const TKeyGridGeometry grid = Grid(17, 9, QSize(1000, 500));
    EXPECT_EQ(grid.ColWidth(0), 25);
    EXPECT_EQ(grid.RowHeight(0), 25);
    // (1000 - 17 - 25) div 16 = 59, the last (958 - 15 * 59) = 73.
    for (int col = 1; col < 16; ++col)
        EXPECT_EQ(grid.ColWidth(col), 59) << col;
    EXPECT_EQ(grid.ColWidth(16), 73);
    // (500 - 9 - 25) div 8 = 58, the last 466 - 7 * 58 = 60.
    EXPECT_EQ(grid.RowHeight(1), 58);
    EXPECT_EQ(grid.RowHeight(8), 60);
    // The last column starts at 25 + 15 * 59 + 16 lines = 926 and ends at 999; the line after it
    // fills the client area to exactly 1000.
    const QRect last = grid.CellRect(16, 8);
    EXPECT_EQ(last.left() + last.width() + 1, 1000);
    EXPECT_EQ(last.top() + last.height() + 1, 500);
}

TEST(KeyGridGeometryTest, CountsBelowTwoAreNotStretched) {
    // One model column: the single key column takes all but the header and two lines.
    const TKeyGridGeometry one = Grid(2, 2, QSize(300, 200), 2);
    EXPECT_EQ(one.ColWidth(1), 300 - 2 * 2 - 25);
    EXPECT_EQ(one.RowHeight(1), 200 - 2 * 2 - 25);
    // With zero key columns there is nothing to divide the rest by, so the header keeps its 25
    // pixels.
    const TKeyGridGeometry header = Grid(1, 1, QSize(300, 200));
    EXPECT_EQ(header.ColWidth(0), 25);
    EXPECT_EQ(header.RowHeight(0), 25);
}

TEST(KeyGridGeometryTest, ResizingStretchesAgainAndATinyWindowGivesEmptyCells) {
    TKeyGridGeometry grid = Grid(5, 3, QSize(429, 200));
    EXPECT_EQ(grid.ColWidth(1), 99);
    grid.SetClientSize(QSize(229, 200));
    EXPECT_EQ(grid.ColWidth(1), 49);
    // 10 - 5 lines - 25 is -20: key widths stop at 0 instead of going negative.
    grid.SetClientSize(QSize(10, 10));
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(4), 0);
    EXPECT_EQ(grid.ColWidth(0), 25);
}

TEST(KeyGridGeometryTest, CellRectanglesLeaveRoomForTheLinesAfterEachCell) {
    const TKeyGridGeometry grid = Grid(5, 3, QSize(429, 200), 2);
    // Columns: 25 and (429 - 10 - 25) div 4 = 98, the last 394 - 3 * 98 = 100.
    EXPECT_EQ(grid.CellRect(0, 0), QRect(0, 0, 25, 25));
    EXPECT_EQ(grid.CellRect(1, 1), QRect(27, 27, 98, grid.RowHeight(1)));
    EXPECT_EQ(grid.CellRect(4, 0), QRect(27 + 3 * 100, 0, 100, 25));
}

TEST(KeyGridGeometryTest, HitTestingCountsALineToTheCellBeforeIt) {
    const TKeyGridGeometry grid = Grid(5, 3, QSize(429, 200), 2);
    struct TCase {
        QPoint Point;
        std::optional<QPoint> Cell;
    };
    const TCase cases[] = {
        {{0, 0}, QPoint(0, 0)},     {{24, 24}, QPoint(0, 0)},  {{25, 26}, QPoint(0, 0)},
        {{27, 27}, QPoint(1, 1)},   {{126, 30}, QPoint(1, 1)}, {{127, 30}, QPoint(2, 1)},
        {{428, 199}, QPoint(4, 2)}, {{429, 10}, std::nullopt}, {{-1, 10}, std::nullopt},
        {{10, 1000}, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(grid.CellAt(c.Point), c.Cell) << c.Point.x() << "," << c.Point.y();
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(grid.CellAt(grid.CellRect(col, 2).center()), QPoint(col, 2));
}

TEST(KeyGridGeometryTest, DocumentSizeFollowsTheCellCounts) {
    // KB-128: 16 x 8 keys give 17 x 9 cells.
    EXPECT_EQ(TKeyGridGeometry::DocumentSize(17, 9, 1), QSize(20 + 935 + 25, 12 + 495 + 30));
    // Both sizes fit (count + 3) * line width + count * 55, plus 25 across or 30 down: here 5 * 2
    // = 10 and 2 * 55 = 110.
    EXPECT_EQ(TKeyGridGeometry::DocumentSize(2, 2, 2), QSize(10 + 110 + 25, 10 + 110 + 30));
}

TEST(KeyGridGeometryTest, ImagesAreFittedIntoTheInnerBoxAndCentred) {
    const QRect cell(100, 50, 80, 60); // inner box (110, 60) 60 x 40
    struct TCase {
        QSize Image;
        QRect Drawn;
    };
    // Centring drops the half pixel: 61 x 7 is drawn 7 high, (40 - 7) / 2 = 16.5, so its top is 60
    // + 16 = 76.
    const TCase cases[] = {
        {{20, 10}, {130, 75, 20, 10}},  // small: own size, centred
        {{60, 40}, {110, 60, 60, 40}},  // exactly the box
        {{120, 40}, {110, 70, 60, 20}}, // wide: box width, 60 / 3
        {{30, 80}, {132, 60, 15, 40}},  // tall: box height, 0.375 * 40
        {{61, 7}, {110, 76, 60, 7}},    // 60 / (61 / 7) = 6.89 rounds to 7
        // Both have more excess width than excess height; scaled to the box width 100 x 70
        // would be 42 high and spill out of the box, so its height binds.
        {{100, 60}, {110, 62, 60, 36}},
        {{100, 70}, {111, 60, 57, 40}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TKeyGridGeometry::FitImage(c.Image, cell), c.Drawn)
            << c.Image.width() << "x" << c.Image.height();
    // An empty image has no aspect ratio to scale by, so the result is a null rectangle.
    EXPECT_TRUE(TKeyGridGeometry::FitImage(QSize(0, 0), cell).isNull());
}

TEST(KeyGridGeometryTest, GroupEdgesLieOnTheGroupsBoundingRectangle) {
    const TCellRect group{2, 3, 4, 5};
    const QRect cell(10, 20, 30, 40);
    using E = QList<QRect>;
    EXPECT_EQ(TKeyGridGeometry::GroupEdges(group, 2, 3, cell, 1),
              E({QRect(10, 20, 30, 1), QRect(10, 20, 1, 40)}));
    EXPECT_EQ(TKeyGridGeometry::GroupEdges(group, 3, 4, cell, 1), E());
    // The bars lie inside the cell: the bottom one starts at 20 + 40 - 2 = 58, the right one at 10
    // + 30 - 2 = 38. The lists are compared in order, bottom before right.
    EXPECT_EQ(TKeyGridGeometry::GroupEdges(group, 4, 5, cell, 2),
              E({QRect(10, 58, 30, 2), QRect(38, 20, 2, 40)}));
    EXPECT_EQ(TKeyGridGeometry::GroupEdges(group, 5, 5, cell, 1), E());
    EXPECT_EQ(TKeyGridGeometry::GroupEdges(TCellRect{2, 2, 2, 2}, 2, 2, cell, 1).size(), 4);
}

TEST(KeyGridGeometryTest, ALayerLineIsDrawnOnlyWhenItEndsAboveTheCellBottom) {
    const int h = 13;
    const QRect cell(0, 10, 60, 3 * h + 2);
    EXPECT_EQ(TKeyGridGeometry::TextLine(cell, 2, h), QRect(2, 10 + 1 + 2 * h, 58, h));
    EXPECT_TRUE(TKeyGridGeometry::TextLineFits(cell, 2, h));
    EXPECT_FALSE(TKeyGridGeometry::TextLineFits(cell, 3, h));
}

TEST(KeyGridGeometryTest, HorizontalTextIsCentredVerticallyUnlessTallerThanTheCell) {
    const QRect cell(0, 0, 60, 40);
    EXPECT_EQ(TKeyGridGeometry::HorizontalTextBox(cell, 14), QRect(0, 13, 60, 14));
    EXPECT_EQ(TKeyGridGeometry::HorizontalTextBox(cell, 41), cell);
}

TEST(KeyGridGeometryTest, VerticalTextIsCentredBothWaysAndCutAtTheCellBottom) {
    const QRect cell(100, 50, 60, 40);
    EXPECT_EQ(TKeyGridGeometry::VerticalTextBox(cell, 1, QSize(8, 14)), QRect(126, 63, 8, 14));
    // Five characters need 5 * 14 = 70 pixels but the cell has 40, so the box takes the cell's top
    // and height.
    EXPECT_EQ(TKeyGridGeometry::VerticalTextBox(cell, 5, QSize(8, 14)), QRect(126, 50, 8, 40));
}
