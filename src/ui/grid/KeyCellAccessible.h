/*
 * Presents one grid cell to accessibility clients both as an interface of its own and as a cell of
 * a table. It is a leaf without children, and its position never changes after construction.
 */
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>

class TKeyGridAccessible;

// One key cell of the key grid's table (TKeyGridAccessible), by its grid column and row.
class TKeyCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TKeyCellAccessible(TKeyGridAccessible& table, int col, int row);

    bool isValid() const override;
    // No QObject stands behind a cell; the grid paints its cells itself.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Grid indexes start at 1 behind the headers, table indexes at 0: grid cell (3, 2) reports
    // column 2 and row 1.
    int columnIndex() const override { return col_ - 1; }
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // Held by reference, so the table must outlive its cells.
    TKeyGridAccessible& table_;
    int col_;
    int row_;
};
