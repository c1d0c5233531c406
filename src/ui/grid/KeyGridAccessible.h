#pragma once

#include <QAccessibleWidget>
#include <QMap>

class TKeyGrid;

// The key grid as screen readers see it: a table of the key cells (the header row and column
// are its column and row descriptions), each cell named by its key's caption and codes, with
// the key type and every layer's codes as its description. Row and column indices count from
// 0: cell "Button (3, 2)" is row 1, column 2.
class TKeyGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TKeyGridAccessible(TKeyGrid* grid);
    ~TKeyGridAccessible() override;

    // Makes every key grid of the program answer through this class.
    static void Install();
    // The child index of key cell (col, row), counted as the grid counts them (from 1).
    static int ChildIndex(const TKeyGrid& grid, int col, int row);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    TKeyGrid* Grid() const;

private:
    // Cells are made when first asked for and live as long as the grid's interface.
    mutable QMap<int, QAccessible::Id> cells_;
};
