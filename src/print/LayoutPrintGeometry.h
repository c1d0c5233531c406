#pragma once

#include "model/CellRect.h"

#include <QRect>
#include <vector>

// Sizes of a printed layout in 0.1 mm: a key cell is 12.7 mm square, and 7.6 mm separate
// the matrix from the key groups and the groups from each other.
struct TPrintMetrics {
    int CellWidth = 127;
    int CellHeight = 127;
    int GapX = 76;
    int GapY = 76;
    // Each cap also shows, under its caption, what the key's press codes type at the till.
    bool TillText = false;
};

// The matrix starts this far right of and below the drawing area's top-left corner.
inline constexpr int PrintOriginOffset = 2;

// Where the printout of a key matrix puts its parts, in 0.1 mm: the first block holds the
// columns that fit the drawing area; the others continue in further blocks of as many
// columns, each half a gap below the one before, starting again at the left. Key groups
// follow in rows a gap below the matrix, each at its real size, gaps between its cells
// included. What is taller than the drawing area continues on further pages, broken
// between rows of cells and rows of groups.
class TLayoutPrintGeometry {
public:
    TLayoutPrintGeometry(int cols, int rows, const QRect& area, const TPrintMetrics& metrics = {});

    const TPrintMetrics& Metrics() const { return metrics_; }
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    // Columns of the first (main) block and of every continuation block.
    int MainCols() const { return mainCols_; }
    bool HasContinuation() const { return cols_ > mainCols_; }
    // The blocks of columns: the main block first, then the continuations.
    int BlockCount() const;
    QRect Block(int index) const;
    QRect MainBlock() const { return Block(0); }
    // The first column (1-based) of a block.
    int BlockFirstCol(int index) const { return index * mainCols_ + 1; }
    // The cell of a matrix position (1-based), in whichever block holds its column.
    QRect Cell(int col, int row) const;
    // Where the group rows start: a gap below the last block.
    int GroupsTop() const;

    // The rectangles of groups with these cells, in list order, a row of groups broken
    // where the next one would pass the area's right edge. A group wider than the area
    // starts a row of its own and runs past the edge; one without cells gets an empty
    // rectangle and takes no room.
    std::vector<QRect> PlaceGroups(const std::vector<TCellRect>& groups) const;

    // Where each page starts, in the drawing's coordinates: the first at the area's top,
    // each next one at the last row of cells or groups that still fits whole on the page
    // before (a row taller than a page is cut where the page ends). `groups` are the placed
    // group rectangles.
    std::vector<int> PageTops(const std::vector<QRect>& groups) const;

private:
    TPrintMetrics metrics_;
    QRect area_;
    int cols_;
    int rows_;
    int mainCols_;
    int left_;
    int top_;
};
