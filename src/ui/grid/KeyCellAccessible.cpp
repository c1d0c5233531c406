/*
 * Answers accessibility queries about one key cell from the live grid, so a cell holds only its
 * position and its table. Text, rectangle and state go through the table's Grid() pointer, and
 * each checks isValid() before it uses that pointer.
 */
#include "ui/grid/KeyCellAccessible.h"

#include "ui/grid/KeyGrid.h"
#include "ui/grid/KeyGridAccessible.h"

TKeyCellAccessible::TKeyCellAccessible(TKeyGridAccessible& table, int col, int row)
    : table_(table), col_(col), row_(row) {}

// Indexes count the header row and column, as the geometry does. A cell beyond the counts of a
// smaller keyboard turns invalid.
bool TKeyCellAccessible::isValid() const {
    const TKeyGrid* grid = table_.Grid();
    return grid && col_ < grid->Geometry().ColCount() && row_ < grid->Geometry().RowCount();
}

QWindow* TKeyCellAccessible::window() const {
    return table_.window();
}

QAccessibleInterface* TKeyCellAccessible::parent() const {
    return &table_;
}

QString TKeyCellAccessible::text(QAccessible::Text type) const {
    if (!isValid())
        return {};
    switch (type) {
    case QAccessible::Name:
        return table_.Grid()->CellName(col_, row_);
    case QAccessible::Description:
        return table_.Grid()->CellDescription(col_, row_);
    default:
        return {};
    }
}

QRect TKeyCellAccessible::rect() const {
    if (!isValid())
        return {};
    const TKeyGrid* grid = table_.Grid();
    const QRect cell = grid->Geometry().CellRect(col_, row_);
    // The geometry works in widget coordinates but clients expect screen ones; only the corner
    // needs mapping.
    return {grid->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::State TKeyCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid())
        return state;
    const TKeyGrid* grid = table_.Grid();
    const bool key = grid->CanSelect(col_, row_);
    state.selectable = key;
    state.focusable = key;
    state.selected = isSelected();
    state.focused = grid->hasFocus() && grid->CurrentCell() == QPoint(col_, row_);
    state.invisible = !grid->isVisible();
    state.disabled = !key;
    return state;
}

void* TKeyCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // With two base classes the table cell part has its own address, so the cast must happen
    // before the pointer becomes void*.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool TKeyCellAccessible::isSelected() const {
    return isValid() && table_.Grid()->IsSelected(col_, row_);
}

QAccessibleInterface* TKeyCellAccessible::table() const {
    return &table_;
}
