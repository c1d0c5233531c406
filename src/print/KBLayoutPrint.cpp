#include "print/KBLayoutPrint.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keys.h"
#include "model/Layers.h"
#include "model/TillText.h"
#include "print/ColorValue.h"
#include "print/KeyCapGeometry.h"
#include "print/PictureImage.h"
#include "print/PrintPage.h"
#include "support/Error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int FallbackPointSize = 8;
// The till text under the caption: small, clear of the cap's edge.
constexpr int TillTextPoints = 5;
constexpr int TillTextMargin = 5;

std::vector<TCellRect> GroupCells(const TKBLayout& layout) {
    std::vector<TCellRect> cells;
    const TKeyGroups& groups = *layout.KeyGroups();
    for (int i = 0; i < groups.Count(); ++i)
        cells.push_back(groups.Items(i)->Rect());
    return cells;
}

std::vector<int> PageTops(const TKBLayout& layout, const QRect& area,
                          const TPrintMetrics& metrics) {
    const TLayoutPrintGeometry geometry(layout.ColCount(), layout.RowCount(), area, metrics);
    return geometry.PageTops(geometry.PlaceGroups(GroupCells(layout)));
}

// The key cap's font at its size in points on paper. Qt turns points into units of the
// painter at the device's resolution, while this painter's unit is 0.1 mm: the size is
// scaled from one to the other.
QFont PrintFont(const TFontValue& value, const QPaintDevice& device) {
    QFont font(value.Name);
    const int points = std::abs(value.Size());
    const double unitsPerInch = 25.4 * PrintUnitsPerMm;
    font.setPointSizeF((points > 0 ? points : FallbackPointSize) * unitsPerInch /
                       device.logicalDpiY());
    font.setBold(value.Style & fsBold);
    font.setItalic(value.Style & fsItalic);
    font.setUnderline(value.Style & fsUnderline);
    font.setStrikeOut(value.Style & fsStrikeOut);
    if (value.Pitch == fpFixed)
        font.setStyleHint(QFont::TypeWriter);
    // Hinting would fit the glyphs to a grid of device pixels that a page does not have.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Centred and word-wrapped over the full width; a text taller than the rectangle runs
// above and below it alike.
void DrawHorizontalText(QPainter& painter, const QRectF& rect, const QString& text) {
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF measured =
        painter.boundingRect(QRectF(rect.left(), 0, rect.width(), 0), flags, text);
    const QRectF box(rect.left(), rect.top() + (rect.height() - measured.height()) / 2,
                     rect.width(), measured.height());
    painter.drawText(box, flags, text);
}

// One character a line, the block centred but never above the top; what passes the bottom
// is cut off.
void DrawVerticalText(QPainter& painter, const QRectF& rect, const QString& text) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double lineHeight = metrics.height();
    const double blockHeight = lineHeight * text.size();
    const double top = rect.top() + std::max(0.0, (rect.height() - blockHeight) / 2);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRectF line(rect.left(), top + lineHeight * i, rect.width(), lineHeight);
        if (line.top() >= rect.bottom())
            break;
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, text.at(i));
    }
    painter.restore();
}

void DrawLines(QPainter& painter, const QRect& block, int cols, int rows,
               const TPrintMetrics& metrics) {
    const int left = block.left();
    const int top = block.top();
    const int right = left + metrics.CellWidth * cols;
    const int bottom = top + metrics.CellHeight * rows;
    for (int i = 0; i <= cols; ++i)
        painter.drawLine(left + metrics.CellWidth * i, top, left + metrics.CellWidth * i, bottom);
    for (int j = 0; j <= rows; ++j)
        painter.drawLine(left, top + metrics.CellHeight * j, right, top + metrics.CellHeight * j);
}

// The cells of one block and their lines; a cell without key gets the block's fill. The
// work follows the keys, not the cells: a large grid with few keys prints as fast as they.
void DrawBlock(const TKBLayout& layout, const TLayer& layer, QPainter& painter,
               const TLayoutPrintGeometry& geometry, int firstCol, int lastCol,
               const QColor& emptyFill) {
    const int cols = lastCol - firstCol + 1;
    const QRect block = geometry.Cell(firstCol, 1);
    const TPrintMetrics& metrics = geometry.Metrics();
    painter.fillRect(QRect(block.topLeft(),
                           QSize(metrics.CellWidth * cols, metrics.CellHeight * geometry.Rows())),
                     emptyFill);
    const TKeys& keys = *layer.Keys();
    for (int i = 0; i < keys.Count(); ++i) {
        const TKey& key = *keys.Items(i);
        if (key.Col() < firstCol || key.Col() > lastCol || key.Row() < 1 ||
            key.Row() > geometry.Rows())
            continue;
        const QRect cell = geometry.Cell(key.Col(), key.Row());
        if (emptyFill != Qt::white)
            painter.fillRect(cell, Qt::white);
        if (!layout.FindGroup(key.Col(), key.Row()))
            TKBLayoutPrint::DrawKey(painter, cell, key, metrics.TillText);
    }
    DrawLines(painter, block, cols, geometry.Rows(), metrics);
}

// The layer whose keys are printed; raises EError for a layer the layout lacks or a layout
// without a keyboard model.
const TLayer& PrintedLayer(const TKBLayout& layout, int layerIndex) {
    static_cast<void>(layout.Keyboard()); // raises "Keyboard is not assigned" without one
    const TLayers& layers = *layout.Layers();
    if (layerIndex < 0 || layerIndex >= layers.Count())
        throw EError(QStringLiteral("Invalid layer index %1").arg(layerIndex));
    return *layers.Items(layerIndex);
}

// What the key types at the till, in small lines along the bottom of its cap: under US
// English, and under Russian where that differs.
void DrawTillText(QPainter& painter, const QRect& rect, const TKey& key) {
    if (key.KeyType() != ktMacros)
        return;
    const QString us = TillText::Typed(*key.PressCodes(), TillText::tlUsEnglish);
    if (us.isEmpty())
        return;
    const QString ru = TillText::Typed(*key.PressCodes(), TillText::tlRussian);
    const QStringList lines = us == ru ? QStringList{us} : QStringList{us, ru};
    TFontValue small;
    small.SetSize(TillTextPoints);
    painter.setFont(PrintFont(small, *painter.device()));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    QRect line = rect.adjusted(TillTextMargin, 0, -TillTextMargin, -TillTextMargin);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         metrics.elidedText(lines.at(i), Qt::ElideRight, line.width()));
        line.setBottom(line.bottom() - qCeil(metrics.height()));
    }
}

QPen LinePen() {
    QPen pen(Qt::black);
    pen.setWidth(1);
    return pen;
}

} // namespace

void TKBLayoutPrint::Print(const TKBLayout& layout, QPagedPaintDevice& device, int layerIndex,
                           const TPrintMetrics& metrics) {
    // What can fail is found before a printer starts a page it would then print blank, or
    // print in part: the drawing is done aside once first.
    PrintedLayer(layout, layerIndex);
    {
        QPicture rehearsal;
        QPainter aside(&rehearsal);
        DrawLayout(layout, aside, PrintArea(device.pageLayout()), layerIndex, metrics);
    }
    QPainter painter;
    if (!painter.begin(&device))
        throw EError(QStringLiteral("Cannot start printing"));
    try {
        const QRect area = SetUpPrintPage(painter, device);
        const int pages = PageCount(layout, area, metrics);
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !device.newPage())
                throw EError(QStringLiteral("Cannot start page %1").arg(page + 1));
            DrawPage(layout, painter, area, page, layerIndex, metrics);
        }
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

int TKBLayoutPrint::PageCount(const TKBLayout& layout, const QRect& area,
                              const TPrintMetrics& metrics) {
    return static_cast<int>(PageTops(layout, area, metrics).size());
}

void TKBLayoutPrint::DrawPage(const TKBLayout& layout, QPainter& painter, const QRect& area,
                              int page, int layerIndex, const TPrintMetrics& metrics) {
    const std::vector<int> tops = PageTops(layout, area, metrics);
    if (page < 0 || page >= static_cast<int>(tops.size()))
        throw EError(QStringLiteral("Invalid page %1").arg(page + 1));
    const int top = tops[page];
    // The page shows its rows whole: the next page's first row is clipped off here.
    const int height =
        page + 1 < static_cast<int>(tops.size()) ? tops[page + 1] + 1 - top : area.height();
    painter.save();
    painter.setClipRect(QRect(area.left(), area.top(), area.width(), height), Qt::IntersectClip);
    painter.translate(0, area.top() - top);
    try {
        DrawLayout(layout, painter, area, layerIndex, metrics);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

void TKBLayoutPrint::DrawLayout(const TKBLayout& layout, QPainter& painter, const QRect& area,
                                int layerIndex, const TPrintMetrics& metrics) {
    const TLayer& layer = PrintedLayer(layout, layerIndex);
    const TLayoutPrintGeometry geometry(layout.ColCount(), layout.RowCount(), area, metrics);

    painter.save();
    painter.setPen(LinePen());
    if (geometry.Cols() > 0 && geometry.Rows() > 0) {
        for (int i = 0; i < geometry.BlockCount(); ++i) {
            const int first = geometry.BlockFirstCol(i);
            const int last = std::min(first + geometry.MainCols() - 1, geometry.Cols());
            DrawBlock(layout, layer, painter, geometry, first, last,
                      i == 0 ? QColor(Qt::white) : ColorFromValue(ButtonFaceColorValue));
        }
    }

    const std::vector<TCellRect> cells = GroupCells(layout);
    const std::vector<QRect> rects = geometry.PlaceGroups(cells);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].isEmpty())
            continue;
        if (const TKey* key = layer.FindKey(cells[i].Left, cells[i].Top))
            DrawKey(painter, rects[i], *key, metrics.TillText);
        painter.setPen(LinePen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rects[i]));
    }
    painter.restore();
}

void TKBLayoutPrint::DrawKey(QPainter& painter, const QRect& rect, const TKey& key, bool tillText) {
    const TKeyPicture& picture = *key.Picture();
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    if (picture.BackgroundColor() != 0)
        painter.fillRect(rect, ColorFromValue(picture.BackgroundColor()));

    const QImage image = PictureImage(picture.Picture());
    if (!image.isNull())
        painter.drawImage(FitImage(image.size(), ImageBox(rect)), image);

    if (!picture.Text().isEmpty()) {
        QString text = picture.Text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        painter.setFont(PrintFont(picture.Font(), *painter.device()));
        painter.setPen(ColorFromValue(picture.Font().Color));
        if (picture.TextOrientation() == 0)
            DrawHorizontalText(painter, rect, text);
        else
            DrawVerticalText(painter, rect, text);
    }
    if (tillText)
        DrawTillText(painter, rect, key);
    painter.restore();
}

QRect TKBLayoutPrint::Bounds(const TKBLayout& layout, const QRect& area,
                             const TPrintMetrics& metrics) {
    const TLayoutPrintGeometry geometry(layout.ColCount(), layout.RowCount(), area, metrics);
    QRect bounds;
    for (int i = 0; i < geometry.BlockCount(); ++i)
        bounds |= geometry.Block(i);
    for (const QRect& rect : geometry.PlaceGroups(GroupCells(layout)))
        bounds |= rect;
    return bounds;
}
