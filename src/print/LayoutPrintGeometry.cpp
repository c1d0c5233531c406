#include "print/LayoutPrintGeometry.h"

#include <algorithm>

namespace {

// Far beyond any keyboard; keeps the sizes of a damaged file's group in range.
constexpr int MaxGroupCells = 4096;

// A page shows at least this much, however small its paper, so that paging ends.
constexpr int MinPageHeight = 10;

} // namespace

TLayoutPrintGeometry::TLayoutPrintGeometry(int cols, int rows, const QRect& area,
                                           const TPrintMetrics& metrics)
    : metrics_(metrics), area_(area), cols_(std::max(cols, 0)), rows_(std::max(rows, 0)),
      left_(area.left() + PrintOriginOffset), top_(area.top() + PrintOriginOffset) {
    // At least one column goes in the main block, however narrow the area.
    mainCols_ = std::min(cols_, std::max(1, area.width() / metrics_.CellWidth));
}

int TLayoutPrintGeometry::BlockCount() const {
    return (cols_ + mainCols_ - 1) / std::max(mainCols_, 1);
}

QRect TLayoutPrintGeometry::Block(int index) const {
    const int cols = std::clamp(cols_ - index * mainCols_, 0, mainCols_);
    const int height = metrics_.CellHeight * rows_;
    return {left_, top_ + index * (height + metrics_.GapY / 2), metrics_.CellWidth * cols, height};
}

QRect TLayoutPrintGeometry::Cell(int col, int row) const {
    const int index = (col - 1) / std::max(mainCols_, 1);
    const QRect block = Block(index);
    const int blockCol = col - index * mainCols_;
    return {block.left() + metrics_.CellWidth * (blockCol - 1),
            block.top() + metrics_.CellHeight * (row - 1), metrics_.CellWidth, metrics_.CellHeight};
}

int TLayoutPrintGeometry::GroupsTop() const {
    const QRect last = Block(std::max(BlockCount() - 1, 0));
    return last.top() + last.height() + metrics_.GapY;
}

std::vector<QRect> TLayoutPrintGeometry::PlaceGroups(const std::vector<TCellRect>& groups) const {
    std::vector<QRect> placed;
    placed.reserve(groups.size());
    const int areaRight = area_.left() + area_.width();
    int x = left_;
    int y = GroupsTop();
    int lowest = y;
    for (const TCellRect& cells : groups) {
        const qint64 cols = std::min<qint64>(qint64(cells.Right) - cells.Left + 1, MaxGroupCells);
        const qint64 rows = std::min<qint64>(qint64(cells.Bottom) - cells.Top + 1, MaxGroupCells);
        if (cols < 1 || rows < 1) {
            placed.emplace_back();
            continue;
        }
        const int width = static_cast<int>(cols * metrics_.CellWidth + (cols - 1) * metrics_.GapX);
        const int height =
            static_cast<int>(rows * metrics_.CellHeight + (rows - 1) * metrics_.GapY);
        if (x + width > areaRight && x != left_) {
            x = left_;
            y = lowest + metrics_.GapY;
        }
        placed.emplace_back(x, y, width, height);
        lowest = std::max(lowest, y + height);
        x += width + metrics_.GapX;
    }
    return placed;
}

std::vector<int> TLayoutPrintGeometry::PageTops(const std::vector<QRect>& groups) const {
    // Where a page may end: below any row of cells, and above any row of groups.
    std::vector<int> breaks;
    int bottom = top_;
    for (int i = 0; i < BlockCount(); ++i) {
        const QRect block = Block(i);
        for (int row = 1; row <= rows_; ++row)
            breaks.push_back(block.top() + metrics_.CellHeight * row + 1);
        bottom = std::max(bottom, block.top() + block.height() + 1);
    }
    for (const QRect& group : groups) {
        if (group.isEmpty())
            continue;
        breaks.push_back(group.top());
        bottom = std::max(bottom, group.top() + group.height() + 1);
    }
    breaks.push_back(bottom);
    std::sort(breaks.begin(), breaks.end());

    std::vector<int> tops{area_.top()};
    const int pageHeight = std::max(area_.height(), MinPageHeight);
    while (bottom - tops.back() > pageHeight) {
        const int pageTop = tops.back();
        int end = pageTop + pageHeight; // a row taller than the page is cut
        for (const int at : breaks) {
            if (at > pageTop + pageHeight)
                break;
            if (at > pageTop + MinPageHeight)
                end = at;
        }
        // The next page repeats the line the rows share.
        tops.push_back(end - 1);
    }
    return tops;
}
