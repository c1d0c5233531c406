/*
 * Paints a keyboard layout as a matrix of cells and turns mouse and key input into a selection
 * kept in the layout. Input handlers find a target cell and pass it to SelectCell(), which sets
 * the grid's anchor and current cell, then the layout's selection, then tells screen readers.
 * Refresh() works the other way and takes over a selection made elsewhere, along with new cell
 * counts. Painting reads the layout afresh and draws a key cell's contents first, its group
 * outline next and its marks last. Column 0 and row 0 are headers, so key cells count from 1.
 */
#include "ui/grid/KeyGrid.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keyboard.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "ui/common/QtValues.h"
#include "ui/common/ShownMessage.h"
#include "ui/editors/KeyTypeList.h"
#include "ui/grid/KeyGridAccessible.h"
#include "ui/common/TillTextLine.h"
#include "ui/common/Theme.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Signal colours as they look on a light background; a dark one gets them lightened.
const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// What a key that does not send codes shows: arrows for layer switches, with the layer.
struct TGlyph {
    QString Text;
    QColor Color;
};

// Types without a glyph give an empty text and an invalid colour; DrawKeyTypeGlyph() returns on
// the empty text before it uses the colour.
TGlyph KeyTypeGlyph(TKeyType type) {
    const QString up = QStringLiteral("\u2191");
    const QString down = QStringLiteral("\u2193");
    switch (type) {
    case ktGoUp:
        return {up, Blue};
    case ktGoDown:
        return {down, Blue};
    case ktGo1:
    case ktGo2:
    case ktGo3:
    case ktGo4:
        // The number is the distance from ktGo1 plus one, so the four values must stay
        // consecutive: ktGo3 is two past ktGo1 and shows 3. The ktTemp values below need the same.
        return {up + QString::number(type - ktGo1 + 1), Green};
    case ktTemp1:
    case ktTemp2:
    case ktTemp3:
    case ktTemp4:
        return {up + down + QString::number(type - ktTemp1 + 1), Red};
    case ktNone:
    case ktMacros:
        break;
    }
    return {QString(), QColor()};
}

} // namespace

TKeyGrid::TKeyGrid(TKBLayout& layout, TAppSettings& settings, QWidget* parent)
    : QWidget(parent), layout_(layout), settings_(settings) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background with this attribute, so paintEvent() must cover the whole
    // exposed area; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TKeyGridAccessible::Install();
    setAccessibleName(tr("Keys"));
    Refresh();
}

void TKeyGrid::Refresh() {
    const TCellRect selection = layout_.Selection();
    // A selection that came from this grid is left alone, because a rectangle does not tell which
    // corner is the anchor. With the anchor at (5, 4) and the current cell at (2, 3), taking it
    // over would move the current cell to (5, 4) and break the next Shift move.
    if (selection != Selection()) {
        // A selection may have empty cells even at its corners (select all, groups).
        const bool inside = selection.Left >= 1 && selection.Top >= 1 &&
                            selection.Left <= selection.Right &&
                            selection.Top <= selection.Bottom && layout_.HasKeyboard() &&
                            selection.Right <= layout_.Keyboard().Width() &&
                            selection.Bottom <= layout_.Keyboard().Height();
        // Anchor and current cell are set or cleared together, here and in SelectCell(), so
        // neither exists without the other.
        if (inside) {
            anchor_ = QPoint(selection.Left, selection.Top);
            current_ = QPoint(selection.Right, selection.Bottom);
        } else {
            anchor_.reset();
            current_.reset();
        }
    }
    geometry_.SetClientSize(size());
    // One more column and row for the headers: a keyboard of 10 by 4 gives 11 by 5 cells. Without
    // a keyboard only the corner cell is left.
    if (layout_.HasKeyboard())
        geometry_.SetCounts(layout_.Keyboard().Width() + 1, layout_.Keyboard().Height() + 1);
    else
        geometry_.SetCounts(1, 1);
    // The size hint depends on the cell counts, so layouts around the grid have to ask for it
    // again.
    updateGeometry();
    update();
}

void TKeyGrid::SetMarks(const TGridMarks& marks) {
    // Equal marks cause no repaint, so the caller may set them after any change.
    if (marks == marks_)
        return;
    marks_ = marks;
    update();
}

TCellRect TKeyGrid::Selection() const {
    if (!anchor_ || !current_)
        return {};
    // The anchor may lie on any side of the current cell: anchor (4, 2) and current (2, 5) give
    // left 2, top 2, right 4, bottom 5.
    return {std::min(anchor_->x(), current_->x()), std::min(anchor_->y(), current_->y()),
            std::max(anchor_->x(), current_->x()), std::max(anchor_->y(), current_->y())};
}

bool TKeyGrid::IsSelected(int col, int row) const {
    if (hasFocus() && current_ == QPoint(col, row))
        return true;
    // The rectangle can span cells that have no key. The anchor test avoids asking an absent
    // selection, which is all zeros.
    return anchor_ && Selection().Contains(col, row);
}

TKey* TKeyGrid::FirstLayerKey(int col, int row) const {
    const TLayers* layers = layout_.Layers();
    if (layers->Count() == 0)
        return nullptr;
    return layers->Items(0)->FindKey(col, row);
}

bool TKeyGrid::CanSelect(int col, int row) const {
    // The range test comes first, so headers and positions outside the grid never reach the key
    // lookup.
    return col >= 1 && row >= 1 && col < geometry_.ColCount() && row < geometry_.RowCount() &&
           FirstLayerKey(col, row) != nullptr;
}

bool TKeyGrid::SelectCell(int col, int row, bool extend) {
    if (!CanSelect(col, row))
        return false;
    current_ = QPoint(col, row);
    // Without an anchor even an extending move starts a new selection here, as when a drag begins
    // on a header and then reaches a key.
    if (!extend || !anchor_)
        anchor_ = current_;
    update();
    // Observers of the layout refresh the document, which calls Refresh with this selection.
    layout_.SetSelection(Selection());
    // Comes after the layout has the new selection, so a screen reader that asks back finds the
    // new state.
    NotifyCurrentCell();
    return true;
}

void TKeyGrid::NotifyCurrentCell() {
    if (!current_ || !QAccessible::isActive())
        return;
    // The events name the widget and a child index rather than a cell object, so the index must
    // follow the numbering of TKeyGridAccessible.
    const int index = TKeyGridAccessible::ChildIndex(*this, current_->x(), current_->y());
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    // A selection set while another widget has the focus must not pull a screen reader's focus
    // here; focusInEvent() reports the cell later.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

QSize TKeyGrid::sizeHint() const {
    const int cols = geometry_.ColCount();
    const int rows = geometry_.RowCount();
    const int lines = geometry_.LineWidth();
    // Each column brings one grid line, the header too: 11 columns need the header, 10 cells and
    // 11 line widths.
    return {TKeyGridGeometry::HeaderSize + (cols - 1) * TKeyGridGeometry::DocumentCellSize +
                cols * lines,
            TKeyGridGeometry::HeaderSize + (rows - 1) * TKeyGridGeometry::DocumentCellSize +
                rows * lines};
}

int TKeyGrid::ViewMode() const {
    return settings_.ViewMode();
}

int TKeyGrid::CurrentLayer() const {
    // The layout's own layer: the one its edits go to.
    return layout_.LayerIndex();
}

void TKeyGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The grid lines are what the cells leave uncovered.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    // Only the cells the event covers: a large grid costs what is shown of it.
    const QRect area = event->rect();
    // If a corner of the area hits no cell, the loop falls back to the first or last cell of the
    // grid. That only costs extra steps, since the intersection test below drops cells outside the
    // area.
    const QPoint first = geometry_.CellAt(area.topLeft()).value_or(QPoint(0, 0));
    const QPoint last = geometry_.CellAt(area.bottomRight())
                            .value_or(QPoint(geometry_.ColCount() - 1, geometry_.RowCount() - 1));
    for (int row = first.y(); row <= last.y(); ++row) {
        for (int col = first.x(); col <= last.x(); ++col) {
            const QRect cell = geometry_.CellRect(col, row);
            if (cell.isEmpty() || !cell.intersects(event->rect()))
                continue;
            painter.save();
            // Keeps long codes from running into the neighbours. The restore after DrawCell() also
            // undoes the fonts, pens and render hints that the drawing methods leave set.
            painter.setClipRect(cell);
            DrawCell(painter, col, row, cell);
            painter.restore();
        }
    }
}

void TKeyGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    if (col == 0 && row == 0) {
        DrawCorner(painter, rect);
        return;
    }
    if (col == 0 || row == 0) {
        DrawHeader(painter, col, row, rect);
        return;
    }
    if (ViewMode() == vmPicture)
        DrawPictureCell(painter, col, row, rect);
    else
        DrawTextCell(painter, col, row, rect);
    // Outline and marks go over the finished cell, since the fills in the methods above would
    // cover them.
    DrawGroupOutline(painter, col, row, rect);
    DrawMarks(painter, col, row, rect);
}

void TKeyGrid::DrawCorner(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, Green);
    painter.setPen(Black);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                     QString::number(CurrentLayer() + 1));
    // Lines include both end points, so the last pixel of a 20 wide cell that starts at 0 is 19.
    // The bottom line stops one short and leaves the corner pixel to the right one.
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    painter.setPen(palette().color(QPalette::Button));
    painter.drawLine(rect.left(), bottom, right - 1, bottom);
    painter.drawLine(right, bottom, right, rect.top());
}

void TKeyGrid::DrawHeader(QPainter& painter, int col, int row, const QRect& rect) {
    painter.fillRect(rect, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                     QString::number(row == 0 ? col : row));
}

QString TKeyGrid::KeyText(const TKey& key, bool simplified) {
    QString text = simplified ? key.PressCodes()->GetDisplayText() : key.PressCodes()->GetText();
    const QString release =
        simplified ? key.ReleaseCodes()->GetDisplayText() : key.ReleaseCodes()->GetText();
    // The caret stays even when there are no press codes, so release codes alone read as "^-A" and
    // cannot be taken for press codes.
    if (!release.isEmpty())
        text += u'^' + release;
    return text;
}

QString TKeyGrid::CellToolTip(int col, int row) const {
    QStringList lines;
    const TLayers& layers = *layout_.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        const TKey* key = layers.Items(i)->FindKey(col, row);
        if (!key || key->KeyType() != ktMacros)
            continue;
        const QString press = key->PressCodes()->GetText();
        const QString release = key->ReleaseCodes()->GetText();
        // Checked before the layer heading is written, so no heading stands without codes below
        // it.
        if (press.isEmpty() && release.isEmpty())
            continue;
        lines << tr("Layer %1").arg(i + 1);
        if (!press.isEmpty()) {
            lines << QStringLiteral("    ") + tr("Press: ") + press;
            const QString typed = TillTextLine(*key->PressCodes());
            if (!typed.isEmpty())
                lines << QStringLiteral("    ") + tr("Types: ") + typed;
        }
        if (!release.isEmpty())
            lines << QStringLiteral("    ") + tr("Release: ") + release;
    }
    // A cell without a difference gives an empty text here, which leaves the section out.
    const QString differences = marks_.Differences.value(QPoint(col, row));
    if (!differences.isEmpty())
        lines << tr("Differs from the keyboard:") << differences;
    if (marks_.Changed.contains(QPoint(col, row)))
        lines << tr("Changed since the layout was saved");
    return lines.join(QLatin1Char('\n'));
}

QString TKeyGrid::KeyAction(const TKey& key) {
    if (key.KeyType() == ktNone)
        return tr("No action");
    const QString press = key.PressCodes()->GetText();
    const QString release = key.ReleaseCodes()->GetText();
    // A macro key with no codes at all is described by its type, like the keys that are not
    // macros.
    if (key.KeyType() != ktMacros || (press.isEmpty() && release.isEmpty()))
        return KeyTypeCaptions().value(KeyTypeIndex(key.KeyType()));
    QStringList codes;
    if (!press.isEmpty())
        codes << tr("Press: ") + press;
    if (!release.isEmpty())
        codes << tr("Release: ") + release;
    return codes.join(QStringLiteral(", "));
}

QString TKeyGrid::CellName(int col, int row) const {
    QString name = ShownMessage(KeyCaption(col, row));
    const TLayers& layers = *layout_.Layers();
    const int layer = CurrentLayer();
    // The action comes from the current layer but the quoted text from the first layer's picture.
    // If the current layer has no key here, the name ends after the caption and that text.
    const TKey* key =
        layer >= 0 && layer < layers.Count() ? layers.Items(layer)->FindKey(col, row) : nullptr;
    const TKey* first = FirstLayerKey(col, row);
    if (first && !first->Picture()->Text().isEmpty())
        name += QStringLiteral(" \u201C%1\u201D").arg(first->Picture()->Text());
    return key ? name + QStringLiteral(": ") + KeyAction(*key) : name;
}

QString TKeyGrid::CellDescription(int col, int row) const {
    QStringList lines;
    const TLayers& layers = *layout_.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        if (const TKey* key = layers.Items(i)->FindKey(col, row)) {
            const QString action = KeyAction(*key);
            const QString type = KeyTypeCaptions().value(KeyTypeIndex(key->KeyType()));
            // KeyAction() may already return the type caption; then it is written once instead of
            // twice.
            lines << tr("Layer %1").arg(i + 1) + QStringLiteral(": ") +
                         (type.isEmpty() || type == action ? action
                                                           : type + QStringLiteral(", ") + action);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool TKeyGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = geometry_.CellAt(help->pos());
    // Header cells have index 0 and get no tip, like positions outside any cell.
    const QString text =
        cell && cell->x() > 0 && cell->y() > 0 ? CellToolTip(cell->x(), cell->y()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        // An ignored tool tip event goes on to the parent widget, which may have a tip of its own.
        event->ignore();
    } else {
        // With the cell's rectangle given, Qt hides the tip once the cursor leaves the cell, so a
        // tip never stays over a neighbour.
        QToolTip::showText(help->globalPos(), text, this, geometry_.CellRect(cell->x(), cell->y()));
    }
    return true;
}

void TKeyGrid::DrawTextCell(QPainter& painter, int col, int row, const QRect& rect) {
    const QPalette& colors = palette();
    if (!FirstLayerKey(col, row)) {
        // A cell no key occupies looks like a header.
        painter.fillRect(rect, colors.color(QPalette::Button));
        return;
    }
    const bool selected = IsSelected(col, row);
    painter.fillRect(rect, colors.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setFont(font());
    // Measured once on a fixed text, so each layer's line has the same height whatever its codes
    // are.
    const int lineHeight = painter.fontMetrics().boundingRect(QStringLiteral("999")).height();
    const TLayers& layers = *layout_.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        const TKey* key = layers.Items(i)->FindKey(col, row);
        if (!key)
            continue;
        // The line belongs to the layer index, not to the keys found: the third layer stays on the
        // third line even if the second has no key here.
        const QRect line = TKeyGridGeometry::TextLine(rect, i, lineHeight);
        if (key->KeyType() != ktMacros) {
            DrawKeyTypeGlyph(painter, *key, line, selected);
            continue;
        }
        // Goes on instead of stopping, because a later layer may hold a glyph, which is drawn
        // without this test and simply clipped by the cell.
        if (!TKeyGridGeometry::TextLineFits(rect, i, lineHeight))
            continue;
        // Selection wins over the current layer's green, which would be hard to tell from the
        // highlight.
        painter.setPen(selected ? colors.color(QPalette::HighlightedText)
                       : i == CurrentLayer()
                           ? Theme::OnBackground(Green, colors.color(QPalette::Base))
                           : colors.color(QPalette::Text));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         KeyText(*key, ViewMode() == vmSimplified));
    }
}

void TKeyGrid::DrawKeyTypeGlyph(QPainter& painter, const TKey& key, const QRect& line,
                                bool selected) {
    const TGlyph glyph = KeyTypeGlyph(key.KeyType());
    if (glyph.Text.isEmpty())
        return;
    // The caller sets its font once before the loop over the layers; without the save the bold
    // font would carry over to the next layer's codes.
    painter.save();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                            : Theme::OnBackground(glyph.Color, palette().color(QPalette::Base)));
    painter.drawText(line.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     glyph.Text);
    painter.restore();
}

void TKeyGrid::DrawPictureCell(QPainter& painter, int col, int row, const QRect& rect) {
    const TKey* key = FirstLayerKey(col, row);
    if (!key) {
        painter.fillRect(rect, palette().color(QPalette::Button));
        return;
    }
    const TKeyPicture& picture = *key->Picture();
    // The highlight replaces the key cap's own background, so a selected cell shows up whatever
    // its colour, except where an image covers it.
    painter.fillRect(rect, IsSelected(col, row) ? palette().color(QPalette::Highlight)
                                                : ToQColor(picture.BackgroundColor()));
    const QImage& image = images_.Image(picture.Picture());
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(TKeyGridGeometry::FitImage(image.size(), rect), image);
    }
    if (!picture.Text().isEmpty())
        DrawPictureText(painter, *key, rect);
}

void TKeyGrid::DrawPictureText(QPainter& painter, const TKey& key, const QRect& rect) {
    const TKeyPicture& picture = *key.Picture();
    painter.setFont(ToQFont(picture.Font()));
    painter.setPen(ToQColor(picture.Font().Color));
    const QFontMetrics metrics = painter.fontMetrics();
    const QString& text = picture.Text();
    // Zero is horizontal; any other orientation takes the vertical path below.
    if (picture.TextOrientation() == 0) {
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        // Wraps the text at the cell's width to learn its height. The zero height of the rectangle
        // does not limit the result, which may grow beyond it.
        const int height = metrics.boundingRect(QRect(0, 0, rect.width(), 0), flags, text).height();
        painter.drawText(TKeyGridGeometry::HorizontalTextBox(rect, height), flags, text);
        return;
    }
    // Vertical: one character a line, in a column as wide as the first character.
    QStringList characters;
    // Splits by code point, not by UTF-16 unit, so a character stored as a surrogate pair stays
    // whole.
    for (const char32_t c : text.toUcs4())
        characters << QString::fromUcs4(&c, 1);
    // Needs at least one character; DrawPictureCell() calls this only for a text that is not
    // empty.
    const QSize charSize(metrics.horizontalAdvance(characters.constFirst()), metrics.height());
    const QRect box =
        TKeyGridGeometry::VerticalTextBox(rect, static_cast<int>(characters.size()), charSize);
    // Intersecting keeps the cell clip set in paintEvent(); replacing it would let a tall column
    // draw outside the cell.
    painter.setClipRect(QRect(rect.left(), box.top(), rect.width(), box.height()),
                        Qt::IntersectClip);
    for (int i = 0; i < characters.size(); ++i) {
        // Each line spans the whole cell, so a character wider than the first is still centred and
        // not cut to the first one's width.
        const QRect line(rect.left(), box.top() + i * charSize.height(), rect.width(),
                         charSize.height());
        // A line that starts inside the box is still drawn, clipped at its end: with a box 50 high
        // and lines of 15, those at 0, 15, 30 and 45 appear and 60 stops the loop.
        if (line.top() >= box.top() + box.height())
            break;
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         characters.at(i));
    }
}

void TKeyGrid::DrawGroupOutline(QPainter& painter, int col, int row, const QRect& rect) {
    const TKeyGroup* group = layout_.FindGroup(col, row);
    if (!group)
        return;
    const bool selected = IsSelected(col, row);
    // The selected part stands out against the highlight as the edges do against the cells.
    const QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Each cell paints just its own share of the outline, as the clip would cut anything beyond
    // it; the full frame comes together over the group's cells.
    for (const QRect& edge :
         TKeyGridGeometry::GroupEdges(group->Rect(), col, row, rect, selected ? 2 : 1))
        painter.fillRect(edge, color);
}

void TKeyGrid::DrawMarks(QPainter& painter, int col, int row, const QRect& rect) {
    const QPoint cell(col, row);
    const bool selected = IsSelected(col, row);
    if (marks_.Found.contains(cell)) {
        QColor tint = palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight);
        // Partly transparent, so the codes or picture drawn before remain readable.
        tint.setAlpha(90);
        painter.fillRect(rect, tint);
    }
    if (marks_.Changed.contains(cell)) {
        // A small triangle in the top right corner.
        const int size = std::max(5, rect.height() / 6);
        const QPoint corner = rect.topRight();
        // The legs are a sixth of the cell height but at least 5: a height of 60 gives 10, while
        // 24 would give 4 and is raised to 5.
        const QPoint triangle[] = {corner, corner - QPoint(size, 0), corner + QPoint(0, size)};
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight));
        painter.drawPolygon(triangle, 3);
        painter.restore();
    }
    if (marks_.Differences.contains(cell)) {
        // Inside the cell, clear of the group outline and the grid lines.
        const int width = 3;
        const QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::Link);
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), width), color);
        // bottom() is the last row inside the rectangle, hence the plus one: with a bottom of 58
        // the bar covers rows 56 to 58. The right bar is placed the same way.
        painter.fillRect(QRect(inner.left(), inner.bottom() - width + 1, inner.width(), width),
                         color);
        painter.fillRect(QRect(inner.left(), inner.top(), width, inner.height()), color);
        painter.fillRect(QRect(inner.right() - width + 1, inner.top(), width, inner.height()),
                         color);
    }
}

void TKeyGrid::resizeEvent(QResizeEvent*) {
    // The geometry must know the new size before the repaint, which takes its cell rectangles from
    // it.
    geometry_.SetClientSize(size());
    update();
}

void TKeyGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto cell = geometry_.CellAt(event->position().toPoint()))
        SelectCell(cell->x(), cell->y(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void TKeyGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    const auto cell = geometry_.CellAt(event->position().toPoint());
    // Moves within the current cell are dropped, so the layout and screen readers hear of a drag
    // only when it enters another cell. Over a cell without a key SelectCell() refuses and the
    // selection stays.
    if (cell && cell != current_)
        SelectCell(cell->x(), cell->y(), true);
}

void TKeyGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto cell = geometry_.CellAt(event->position().toPoint());
    // The selection stays on the old key when an empty cell is clicked, so without this test a
    // double click there would edit that key.
    if (cell && CanSelect(cell->x(), cell->y()))
        emit EditRequested();
}

std::optional<QPoint> TKeyGrid::NextSelectable(QPoint from, int dx, int dy) const {
    // Tests start one step past `from`, which may therefore lie just outside the key cells. Empty
    // cells are skipped: from (2, 1) to the right with no key at (3, 1), the result is (4, 1). The
    // step must not be (0, 0), or the loop would not end.
    for (QPoint cell = from + QPoint(dx, dy);
         cell.x() >= 1 && cell.y() >= 1 && cell.x() < geometry_.ColCount() &&
         cell.y() < geometry_.RowCount();
         cell += QPoint(dx, dy)) {
        if (CanSelect(cell.x(), cell.y()))
            return cell;
    }
    return std::nullopt;
}

std::optional<QPoint> TKeyGrid::FirstSelectable(int row, bool fromEnd) const {
    // Starts just outside the row so that its first or last cell is tested too: with 11 columns
    // the search from the end starts at 11 and tests 10 first.
    const int start = fromEnd ? geometry_.ColCount() : 0;
    return NextSelectable(QPoint(start, row), fromEnd ? -1 : 1, 0);
}

void TKeyGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool wholeGrid = event->modifiers().testFlag(Qt::ControlModifier);
    std::optional<QPoint> target;
    // Without a current cell any move starts at the first key.
    const QPoint from = current_.value_or(QPoint(0, 1));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is used up even without a current cell, so it does not go on to the parent.
        if (current_)
            emit EditRequested();
        return;
    case Qt::Key_Left:
        target = NextSelectable(from, -1, 0);
        break;
    case Qt::Key_Right:
        target = NextSelectable(from, 1, 0);
        break;
    case Qt::Key_Up:
        target = NextSelectable(from, 0, -1);
        break;
    case Qt::Key_Down:
        // Without a current cell `from` is in the header column, where a step down finds no key,
        // so the first row is searched instead.
        target = current_ ? NextSelectable(from, 0, 1) : FirstSelectable(1, false);
        break;
    case Qt::Key_PageUp:
        // Page Up starts at the header row and searches down for the column's first key; Page Down
        // mirrors it from one past the last row.
        target = NextSelectable(QPoint(from.x(), 0), 0, 1);
        break;
    case Qt::Key_PageDown:
        target = NextSelectable(QPoint(from.x(), geometry_.RowCount()), 0, -1);
        break;
    case Qt::Key_Home:
        // Only one row is searched, the current one or with Ctrl the first; a row without keys
        // leaves the selection as it is.
        target = FirstSelectable(wholeGrid ? 1 : from.y(), false);
        break;
    case Qt::Key_End:
        target = FirstSelectable(wholeGrid ? geometry_.RowCount() - 1 : from.y(), true);
        break;
    default:
        // The base class ignores keys it does not use, which lets them reach the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    if (target)
        SelectCell(target->x(), target->y(), extend);
}

void TKeyGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    // hasFocus() is true by now, so the focus event for a cell chosen earlier goes out here.
    NotifyCurrentCell();
}

void TKeyGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
