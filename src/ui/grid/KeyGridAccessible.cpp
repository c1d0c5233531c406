/*
 * Presents the key grid to Qt's accessibility layer as a table without its header row and column.
 * Install registers a factory, through which Qt gets one table interface per grid widget; that
 * object reads counts, focus and selection live from the grid. Rows and columns count from 0 here
 * and from 1 in the grid, so calls shift by one on the way in and out. Child lookups by index,
 * position, focus or selection end in cellAt, which makes cell interfaces on demand and remembers
 * their ids in cells_.
 */
#include "ui/grid/KeyGridAccessible.h"

#include "ui/grid/KeyCellAccessible.h"
#include "ui/grid/KeyGrid.h"

namespace {

// Qt asks the installed factories with an object's class name and then those of its base classes.
// Null means "not mine" and lets the search go on; the widget check comes before the cast to
// TKeyGrid.
QAccessibleInterface* KeyGridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TKeyGrid") && object && object->isWidgetType())
        return new TKeyGridAccessible(static_cast<TKeyGrid*>(object));
    return nullptr;
}

} // namespace

TKeyGridAccessible::TKeyGridAccessible(TKeyGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

TKeyGridAccessible::~TKeyGridAccessible() {
    // Registering a cell handed it to Qt's accessibility cache, so it is released by its id, not
    // with delete.
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

void TKeyGridAccessible::Install() {
    // Qt keeps the factories for the process; one is enough for every grid.
    static const bool installed = [] {
        QAccessible::installFactory(KeyGridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int TKeyGridAccessible::ChildIndex(const TKeyGrid& grid, int col, int row) {
    // Children are numbered row by row over the key cells: with 5 columns counting the header,
    // cell (3, 2) is (2 - 1) * 4 + 3 - 1 = 6. It must agree with the index made in cellAt.
    return (row - 1) * (grid.Geometry().ColCount() - 1) + col - 1;
}

TKeyGrid* TKeyGridAccessible::Grid() const {
    return static_cast<TKeyGrid*>(widget());
}

void* TKeyGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The table interface is a second base class, so the cast adjusts the pointer before it
    // becomes void*; returning plain this would give the wrong address.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int TKeyGridAccessible::columnCount() const {
    return Grid()->Geometry().ColCount() - 1;
}

int TKeyGridAccessible::rowCount() const {
    return Grid()->Geometry().RowCount() - 1;
}

int TKeyGridAccessible::childCount() const {
    return columnCount() * rowCount();
}

QAccessibleInterface* TKeyGridAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const int index = row * columnCount() + column;
    auto found = cells_.constFind(index);
    if (found == cells_.cend()) {
        // The cell is told its grid position, counted from 1, while the map key counts from 0.
        auto* cell =
            new TKeyCellAccessible(const_cast<TKeyGridAccessible&>(*this), column + 1, row + 1);
        found = cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
    }
    return QAccessible::accessibleInterface(*found);
}

QAccessibleInterface* TKeyGridAccessible::child(int index) const {
    const int columns = columnCount();
    // Without key columns the division below would be by zero. With 4 columns, index 6 is row 1,
    // column 2; a row past the end is refused by cellAt.
    if (columns <= 0 || index < 0)
        return nullptr;
    return cellAt(index / columns, index % columns);
}

int TKeyGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QAccessibleTableCellInterface* cell =
        child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    // A cell of another grid would have a believable row and column too, so the parent is compared
    // as well.
    if (!cell || child->parent() != this)
        return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* TKeyGridAccessible::childAt(int x, int y) const {
    // Accessibility gives screen coordinates, the geometry wants widget ones. Headers, with column
    // or row 0, are not children.
    const auto cell = Grid()->Geometry().CellAt(Grid()->mapFromGlobal(QPoint(x, y)));
    if (!cell || cell->x() < 1 || cell->y() < 1)
        return nullptr;
    return cellAt(cell->y() - 1, cell->x() - 1);
}

QAccessibleInterface* TKeyGridAccessible::focusChild() const {
    const auto current = Grid()->CurrentCell();
    if (!Grid()->hasFocus() || !current)
        return nullptr;
    return cellAt(current->y() - 1, current->x() - 1);
}

QString TKeyGridAccessible::columnDescription(int column) const {
    return QString::number(column + 1);
}

QString TKeyGridAccessible::rowDescription(int row) const {
    return QString::number(row + 1);
}

QList<QAccessibleInterface*> TKeyGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row = 1; row <= rowCount(); ++row) {
        for (int col = 1; col <= columnCount(); ++col) {
            if (Grid()->IsSelected(col, row) && Grid()->CanSelect(col, row))
                cells << cellAt(row - 1, col - 1);
        }
    }
    return cells;
}

int TKeyGridAccessible::selectedCellCount() const {
    return static_cast<int>(selectedCells().size());
}
