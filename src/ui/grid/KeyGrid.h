#pragma once

#include "model/CellRect.h"
#include "ui/grid/GridMarks.h"
#include "ui/grid/KeyGridGeometry.h"
#include "ui/grid/KeyImageCache.h"

#include <QWidget>
#include <optional>

class TAppSettings;
class TKBLayout;
class TKey;

// One layout drawn as its keyboard's key matrix: a header row and column, then per key cell
// every layer's codes (text views) or the first layer's key cap (picture view), with key
// groups outlined. The grid reads the layout on every paint and keeps no copy of it; its
// selection is the layout's selection. The document window owns both the grid and the layout.
class TKeyGrid : public QWidget {
    Q_OBJECT

public:
    enum TViewMode { vmLayout = 0, vmPicture = 1, vmSimplified = 2 };

    // The view mode comes from `settings`, the layer marked from the layout.
    TKeyGrid(TKBLayout& layout, TAppSettings& settings, QWidget* parent = nullptr);

    TKBLayout& Layout() const { return layout_; }
    const TKeyGridGeometry& Geometry() const { return geometry_; }

    // Takes the layout's selection, sets the cell counts from its model and repaints. The
    // document window calls it whenever the layout changes.
    void Refresh();

    // The marks over the keys; the document sets them when the layout changes.
    void SetMarks(const TGridMarks& marks);
    const TGridMarks& Marks() const { return marks_; }

    std::optional<QPoint> CurrentCell() const { return current_; }
    // The selected key cells; all zero without a selection.
    TCellRect Selection() const;
    // The current cell while the grid has the focus, and every cell inside the selection.
    bool IsSelected(int col, int row) const;
    // Only a cell where the first layer has a key can become current or selected.
    bool CanSelect(int col, int row) const;
    // Makes the cell current; without `extend` the selection shrinks to it, with it the
    // selection spans from the anchor to it. The layout's selection follows. False, and
    // nothing changes, for a cell that cannot be selected.
    bool SelectCell(int col, int row, bool extend = false);

    // What a macro key's line shows: its press codes, then "^" and its release codes when
    // it has any; full text forms, or the compact ones of the simplified view.
    static QString KeyText(const TKey& key, bool simplified);
    // The tool tip of a key cell: the full press and release codes of every layer's macro
    // key there, which the cells cut, and how the key differs from the keyboard; empty when
    // there is nothing to tell.
    QString CellToolTip(int col, int row) const;
    // What a screen reader says of a key cell: its caption and what its key on the current
    // layer does ("Button (3, 2): Press: +A"); the description names every layer's key type
    // and codes.
    QString CellName(int col, int row) const;
    QString CellDescription(int col, int row) const;

    QSize sizeHint() const override;

signals:
    // A double click or Enter: edit the selected key.
    void EditRequested();

protected:
    // Draws a key cell of the text views: one line per layer.
    virtual void DrawTextCell(QPainter& painter, int col, int row, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect);
    void DrawCorner(QPainter& painter, const QRect& rect);
    void DrawHeader(QPainter& painter, int col, int row, const QRect& rect);
    void DrawPictureCell(QPainter& painter, int col, int row, const QRect& rect);
    void DrawPictureText(QPainter& painter, const TKey& key, const QRect& rect);
    void DrawKeyTypeGlyph(QPainter& painter, const TKey& key, const QRect& line, bool selected);
    void DrawGroupOutline(QPainter& painter, int col, int row, const QRect& rect);
    void DrawMarks(QPainter& painter, int col, int row, const QRect& rect);
    TKey* FirstLayerKey(int col, int row) const;
    int ViewMode() const;
    int CurrentLayer() const;
    // The nearest selectable cell from `from` in steps of (dx, dy), or none.
    std::optional<QPoint> NextSelectable(QPoint from, int dx, int dy) const;
    std::optional<QPoint> FirstSelectable(int row, bool fromEnd) const;
    // Tells screen readers where the cursor is and what is selected.
    void NotifyCurrentCell();
    // "Press: +A, Release: -A", or the key type where the key sends no codes.
    static QString KeyAction(const TKey& key);

    TKBLayout& layout_;
    TAppSettings& settings_;
    TKeyGridGeometry geometry_;
    TKeyImageCache images_;
    std::optional<QPoint> anchor_;
    std::optional<QPoint> current_;
    TGridMarks marks_;
};
