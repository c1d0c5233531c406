#include "print/LayoutPrintGeometry.h"

#include "model/CellRect.h"

#include <gtest/gtest.h>

namespace {

const QRect Area1900(0, 0, 1900, 2700);

TEST(LayoutPrintGeometryTest, TwentyColumnsOn1900UnitsSplitFourteenAndSix) {
    const TLayoutPrintGeometry geometry(20, 8, Area1900);
    EXPECT_EQ(geometry.MainCols(), 14);
    ASSERT_TRUE(geometry.HasContinuation());
    EXPECT_EQ(geometry.MainBlock(), QRect(2, 2, 14 * 127, 8 * 127));
    // Half a gap below the main block, starting again at the left.
    EXPECT_EQ(geometry.BlockCount(), 2);
    EXPECT_EQ(geometry.Block(1), QRect(2, 2 + 8 * 127 + 38, 6 * 127, 8 * 127));
    EXPECT_EQ(geometry.Cell(14, 8), QRect(2 + 13 * 127, 2 + 7 * 127, 127, 127));
    EXPECT_EQ(geometry.Cell(15, 1), QRect(2, 2 + 8 * 127 + 38, 127, 127));
    EXPECT_EQ(geometry.Cell(20, 2), QRect(2 + 5 * 127, 2 + 9 * 127 + 38, 127, 127));
    EXPECT_EQ(geometry.GroupsTop(), 2 + 16 * 127 + 38 + 76);
}

TEST(LayoutPrintGeometryTest, ColumnsThatFitHaveNoContinuation) {
    const TLayoutPrintGeometry geometry(8, 5, QRect(50, 60, 1016, 2000));
    EXPECT_EQ(geometry.MainCols(), 8);
    EXPECT_FALSE(geometry.HasContinuation());
    EXPECT_EQ(geometry.BlockCount(), 1);
    EXPECT_EQ(geometry.MainBlock(), QRect(52, 62, 1016, 635));
    EXPECT_EQ(geometry.GroupsTop(), 62 + 635 + 76);
}

TEST(LayoutPrintGeometryTest, AWideMatrixContinuesInAsManyBlocksAsItNeeds) {
    // Nothing runs past the right edge: 30 columns of 7 make five blocks, the last of two.
    const TLayoutPrintGeometry geometry(30, 2, QRect(0, 0, 1000, 1000));
    EXPECT_EQ(geometry.MainCols(), 7);
    ASSERT_EQ(geometry.BlockCount(), 5);
    EXPECT_EQ(geometry.Block(4), QRect(2, 2 + 4 * (2 * 127 + 38), 2 * 127, 2 * 127));
    EXPECT_EQ(geometry.Cell(30, 2), QRect(2 + 127, 2 + 4 * (2 * 127 + 38) + 127, 127, 127));
    EXPECT_EQ(geometry.GroupsTop(), 2 + 4 * (2 * 127 + 38) + 2 * 127 + 76);
}

TEST(LayoutPrintGeometryTest, AreaNarrowerThanACellStillHoldsOneColumn) {
    const TLayoutPrintGeometry geometry(3, 1, QRect(0, 0, 100, 1000));
    EXPECT_EQ(geometry.MainCols(), 1);
    EXPECT_EQ(geometry.BlockCount(), 3);
}

TEST(LayoutPrintGeometryTest, WhatIsTallerThanThePageContinuesOnTheNextBetweenRows) {
    // 8 rows of 127 on a page 950 high (A6 landscape less its margins): 7 rows fit, the 8th
    // row starts the second page, and so does the row of groups below it.
    const QRect area(50, 50, 1380, 950);
    const TLayoutPrintGeometry geometry(10, 8, area);
    const std::vector<QRect> groups = geometry.PlaceGroups({{1, 1, 2, 1}});
    const std::vector<int> tops = geometry.PageTops(groups);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], 50);
    EXPECT_EQ(tops[1], 52 + 7 * 127); // the line between rows 7 and 8, shown on both pages
    EXPECT_LE(groups[0].bottom() - tops[1], area.height());

    // Everything fits: one page.
    EXPECT_EQ(TLayoutPrintGeometry(8, 5, QRect(0, 0, 1900, 2700)).PageTops({}).size(), 1u);
    // A row taller than the page is cut where the page ends, and paging still ends.
    const TLayoutPrintGeometry tiny(1, 1, QRect(0, 0, 500, 60));
    EXPECT_EQ(tiny.PageTops({}).size(), 3u);
}

TEST(LayoutPrintGeometryTest, GroupsTakeTheirRealSizeAndWrapAtTheRightEdge) {
    // Three columns of matrix on an area 900 wide; groups start a gap below it.
    const TLayoutPrintGeometry geometry(3, 2, QRect(0, 0, 900, 3000));
    const int top = 2 + 2 * 127 + 76;
    const std::vector<QRect> rects = geometry.PlaceGroups({
        {1, 1, 2, 1}, // 2 x 1
        {1, 1, 1, 3}, // 1 x 3
        {1, 1, 2, 2}, // 2 x 2: would pass the right edge, starts a new row
        {0, 0, -1, 0} // no cells
    });
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], QRect(2, top, 330, 127));
    EXPECT_EQ(rects[1], QRect(2 + 330 + 76, top, 127, 3 * 127 + 2 * 76));
    // The new row starts a gap below the lowest group so far, the tall one.
    EXPECT_EQ(rects[2], QRect(2, top + 3 * 127 + 2 * 76 + 76, 330, 330));
    EXPECT_TRUE(rects[3].isEmpty());
}

TEST(LayoutPrintGeometryTest, GroupWiderThanTheAreaGetsARowOfItsOwn) {
    const TLayoutPrintGeometry geometry(2, 1, QRect(0, 0, 500, 3000));
    const int top = 2 + 127 + 76;
    const std::vector<QRect> rects =
        geometry.PlaceGroups({{1, 1, 1, 1}, {1, 1, 5, 1}, {1, 1, 1, 1}});
    EXPECT_EQ(rects[0].topLeft(), QPoint(2, top));
    EXPECT_EQ(rects[1], QRect(2, top + 127 + 76, 5 * 127 + 4 * 76, 127));
    EXPECT_EQ(rects[2].topLeft(), QPoint(2, top + 2 * (127 + 76)));
}

TEST(LayoutPrintGeometryTest, DamagedGroupSizeStaysInRange) {
    const TLayoutPrintGeometry geometry(2, 1, QRect(0, 0, 500, 3000));
    const std::vector<QRect> rects = geometry.PlaceGroups({{-2147483647, 1, 2147483647, 1}});
    EXPECT_GT(rects[0].width(), 0);
}

} // namespace
