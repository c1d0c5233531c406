#include "print/LayoutPrintGeometry.h"

#include <algorithm>

namespace {

// Far beyond any keyboard; keeps the sizes of a damaged file's group in range.
constexpr int MaxGroupCells = 4096;

} // namespace

TLayoutPrintGeometry::TLayoutPrintGeometry(int cols, int rows, const QRect& area,
                                           const TPrintMetrics& metrics)
    : metrics_(metrics), area_(area), cols_(std::max(cols, 0)), rows_(std::max(rows, 0)),
      left_(area.left() + PrintOriginOffset), top_(area.top() + PrintOriginOffset) {
    // At least one column goes in the main block, however narrow the area.
    mainCols_ = std::min(cols_, std::max(1, area.width() / metrics_.CellWidth));
}

QRect TLayoutPrintGeometry::MainBlock() const {
    return {left_, top_, metrics_.CellWidth * mainCols_, metrics_.CellHeight * rows_};
}

QRect TLayoutPrintGeometry::ContinuationBlock() const {
    if (!HasContinuation())
        return {};
    const QRect main = MainBlock();
    return {left_, main.top() + main.height() + metrics_.GapY / 2,
            metrics_.CellWidth * (cols_ - mainCols_), main.height()};
}

QRect TLayoutPrintGeometry::Cell(int col, int row) const {
    const bool inMain = col <= mainCols_;
    const QRect block = inMain ? MainBlock() : ContinuationBlock();
    const int blockCol = inMain ? col : col - mainCols_;
    return {block.left() + metrics_.CellWidth * (blockCol - 1),
            block.top() + metrics_.CellHeight * (row - 1), metrics_.CellWidth, metrics_.CellHeight};
}

int TLayoutPrintGeometry::GroupsTop() const {
    const QRect last = HasContinuation() ? ContinuationBlock() : MainBlock();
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
