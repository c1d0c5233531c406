/*
 * Works out the grid's pixel layout and the placing of outlines, images and text inside a cell.
 * The column widths and row heights are the shared state: a change of counts, client size or line
 * width runs Stretch over both, and CellRect and CellAt then add up the same sizes, so drawing and
 * hit testing agree. The static helpers use only their arguments and can be called without a grid.
 */
#include "ui/grid/KeyGridGeometry.h"

#include <algorithm>
#include <cmath>

void TKeyGridGeometry::SetCounts(int colCount, int rowCount) {
    // Negative counts become an empty grid. The header size is put in before stretching because
    // Stretch leaves entry 0 alone, and leaves a list without key cells untouched.
    colWidths_.assign(std::max(colCount, 0), DefaultCellSize);
    rowHeights_.assign(std::max(rowCount, 0), DefaultCellSize);
    if (!colWidths_.empty())
        colWidths_.front() = HeaderSize;
    if (!rowHeights_.empty())
        rowHeights_.front() = HeaderSize;
    Stretch(colWidths_, clientSize_.width(), lineWidth_);
    Stretch(rowHeights_, clientSize_.height(), lineWidth_);
}

void TKeyGridGeometry::SetClientSize(QSize size) {
    clientSize_ = size;
    Stretch(colWidths_, size.width(), lineWidth_);
    Stretch(rowHeights_, size.height(), lineWidth_);
}

void TKeyGridGeometry::SetLineWidth(int lineWidth) {
    lineWidth_ = std::max(lineWidth, 0);
    Stretch(colWidths_, clientSize_.width(), lineWidth_);
    Stretch(rowHeights_, clientSize_.height(), lineWidth_);
}

// Every key cell gets an equal share of what the header and the lines leave; the last one
// also takes the remainder. A window too small for its lines gives empty cells.
void TKeyGridGeometry::Stretch(std::vector<int>& sizes, int clientSize, int lineWidth) {
    const int n = static_cast<int>(sizes.size());
    if (n < 2)
        return;
    // Each of the n cells, the header too, has a line after it. For 200 pixels, 5 cells and
    // 1-pixel lines, 200 - 5 - 25 = 170 is left: the first three key cells get 42 and the last 170
    // - 3 * 42 = 44.
    const int available = clientSize - n * lineWidth - HeaderSize;
    const int each = available / (n - 1);
    for (int i = 1; i < n - 1; ++i)
        sizes[i] = std::max(each, 0);
    sizes[n - 1] = std::max(available - (n - 2) * each, 0);
}

QRect TKeyGridGeometry::CellRect(int col, int row) const {
    int left = 0;
    // With a 25-pixel header and 1-pixel lines, cell 1 starts at 26; if it is 42 wide, cell 2
    // starts at 69. An index outside the grid makes at() throw.
    for (int c = 0; c < col; ++c)
        left += colWidths_.at(c) + lineWidth_;
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += rowHeights_.at(r) + lineWidth_;
    return {left, top, colWidths_.at(col), rowHeights_.at(row)};
}

namespace {

std::optional<int> IndexAt(const std::vector<int>& sizes, int lineWidth, int position) {
    if (position < 0)
        return std::nullopt;
    int start = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        // start is now the first pixel after cell i and its line. With a 25-pixel header and a
        // 1-pixel line, position 25 still gives 0 and position 26 gives 1. Positions past the last
        // line fall out of the loop and give nothing.
        start += sizes[i] + lineWidth;
        if (position < start)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<QPoint> TKeyGridGeometry::CellAt(QPoint point) const {
    const auto col = IndexAt(colWidths_, lineWidth_, point.x());
    const auto row = IndexAt(rowHeights_, lineWidth_, point.y());
    if (!col || !row)
        return std::nullopt;
    return QPoint(*col, *row);
}

QSize TKeyGridGeometry::DocumentSize(int colCount, int rowCount, int lineWidth, int cellSize) {
    // For 10 columns, 1-pixel lines and 55-pixel cells the width is 13 + 550 + 25 = 588.
    return {lineWidth * (colCount + 3) + cellSize * colCount + 25,
            lineWidth * (rowCount + 3) + cellSize * rowCount + 30};
}

QRect TKeyGridGeometry::FitImage(QSize image, const QRect& cell) {
    const QRect box = cell.adjusted(ImageMargin, ImageMargin, -ImageMargin, -ImageMargin);
    // Leaving here for an empty image also keeps the ratio below from dividing by a zero height.
    if (image.isEmpty())
        return {};
    QSize size = image;
    if (image.width() > box.width() || image.height() > box.height()) {
        // The side that binds is the one whose box-to-image proportion is the smaller.
        const double ratio = static_cast<double>(image.width()) / image.height();
        // Cross-multiplied in 64 bits, so the comparison neither rounds nor overflows. A 200 x 100
        // image in a 100 x 100 cell has an 80 x 80 box: 16000 >= 8000, so the width binds and the
        // size is 80 x 40, drawn 30 pixels below the cell top.
        const bool widthBinds = static_cast<qint64>(image.width()) * box.height() >=
                                static_cast<qint64>(image.height()) * box.width();
        if (widthBinds)
            size = QSize(box.width(), static_cast<int>(std::lround(box.width() / ratio)));
        else
            size = QSize(static_cast<int>(std::lround(ratio * box.height())), box.height());
    }
    const int left = box.left() + (box.width() - size.width()) / 2;
    const int top = box.top() + (box.height() - size.height()) / 2;
    return {QPoint(left, top), size};
}

QList<QRect> TKeyGridGeometry::GroupEdges(const TCellRect& group, int col, int row,
                                          const QRect& cell, int penWidth) {
    QList<QRect> edges;
    if (!group.Contains(col, row))
        return edges;
    // The tests are independent: a corner cell gives two bands, a group of one cell all four, and
    // a cell inside the group none.
    if (row == group.Top)
        edges << QRect(cell.left(), cell.top(), cell.width(), penWidth);
    if (row == group.Bottom)
        edges << QRect(cell.left(), cell.top() + cell.height() - penWidth, cell.width(), penWidth);
    if (col == group.Left)
        edges << QRect(cell.left(), cell.top(), penWidth, cell.height());
    if (col == group.Right)
        edges << QRect(cell.left() + cell.width() - penWidth, cell.top(), penWidth, cell.height());
    return edges;
}

QRect TKeyGridGeometry::TextLine(const QRect& cell, int layer, int lineHeight) {
    return {cell.left() + 2, cell.top() + 1 + layer * lineHeight, std::max(cell.width() - 2, 0),
            lineHeight};
}

bool TKeyGridGeometry::TextLineFits(const QRect& cell, int layer, int lineHeight) {
    // The comparison is strict. With 14-pixel lines, layer 1 ends at 1 + 14 + 14 = 29, which fits
    // a cell 30 high but not one 29 high.
    return TextLine(cell, layer, lineHeight).top() + lineHeight < cell.top() + cell.height();
}

QRect TKeyGridGeometry::HorizontalTextBox(const QRect& cell, int textHeight) {
    if (textHeight > cell.height())
        return cell;
    return {cell.left(), cell.top() + (cell.height() - textHeight) / 2, cell.width(), textHeight};
}

QRect TKeyGridGeometry::VerticalTextBox(const QRect& cell, int charCount, QSize charSize) {
    const int height = charCount * charSize.height();
    // Five characters 14 pixels high need 70 pixels; in a 55-pixel cell the offset of -7 becomes 0
    // and the box is cut to 55. Three need 42 and start 6 pixels down.
    const int top = cell.top() + std::max((cell.height() - height) / 2, 0);
    const int bottom = std::min(top + height, cell.top() + cell.height());
    const int left = cell.left() + (cell.width() - charSize.width()) / 2;
    return {left, top, charSize.width(), bottom - top};
}
