#pragma once

#include "model/CellRect.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

// Where the key grid's cells lie, in widget pixels, apart from any painting. Column and row 0
// are the headers; key cell (c, r) with c, r >= 1 shows the keys at column c and row r. Grid
// lines of LineWidth pixels follow every cell, so cell c starts after the cells and lines
// before it. Rectangles are Qt rectangles; "exclusive" edges are left + width, top + height.
class TKeyGridGeometry {
public:
    static constexpr int HeaderSize = 25;
    static constexpr int DefaultCellSize = 25;
    // An image is fitted into its cell shrunk by this much on every side.
    static constexpr int ImageMargin = 10;
    // Pixels per key cell in the document window's outer size.
    static constexpr int DocumentCellSize = 55;
    // The least a document window shrinks its key cells to where it lacks room: two lines.
    static constexpr int MinimumCellSize = 30;

    // Cell counts with the header column and row; every size back to its default, then the
    // key cells are stretched over the client area once.
    void SetCounts(int colCount, int rowCount);
    // Stretches the key cells over the new client area.
    void SetClientSize(QSize size);
    void SetLineWidth(int lineWidth);

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    int LineWidth() const { return lineWidth_; }
    QSize ClientSize() const { return clientSize_; }
    int ColWidth(int col) const { return colWidths_.at(col); }
    int RowHeight(int row) const { return rowHeights_.at(row); }

    QRect CellRect(int col, int row) const;
    // The cell under a point; a grid line counts to the cell before it. Nothing outside.
    std::optional<QPoint> CellAt(QPoint point) const;

    // The document window's outer size for a grid of these counts (its full size with the
    // default cell size).
    static QSize DocumentSize(int colCount, int rowCount, int lineWidth,
                              int cellSize = DocumentCellSize);

    // Where an image of that size is drawn: scaled down to the inner box keeping its aspect
    // ratio when it does not fit (rounded to whole pixels), else at its own size; centred.
    static QRect FitImage(QSize image, const QRect& cell);

    // The parts of a group's outline that cell (col, row) draws: a band of penWidth pixels
    // inside the cell along each of its edges that lies on the group's bounding rectangle.
    static QList<QRect> GroupEdges(const TCellRect& group, int col, int row, const QRect& cell,
                                   int penWidth);

    // Text views: layer i's line starts 1 pixel below the cell top, i line heights down, and
    // is drawn only while it ends above the cell's exclusive bottom.
    static QRect TextLine(const QRect& cell, int layer, int lineHeight);
    static bool TextLineFits(const QRect& cell, int layer, int lineHeight);

    // Picture view: the box a horizontal text of that wrapped height is centred in (the whole
    // cell when the text is taller than the cell).
    static QRect HorizontalTextBox(const QRect& cell, int textHeight);
    // The one-character-wide column of a vertical text, centred both ways, never above the
    // cell top and cut at its bottom.
    static QRect VerticalTextBox(const QRect& cell, int charCount, QSize charSize);

private:
    static void Stretch(std::vector<int>& sizes, int clientSize, int lineWidth);

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int lineWidth_ = 1;
    QSize clientSize_;
};
