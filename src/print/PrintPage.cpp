/*
 * Maps a painter to 0.1 mm units measured from the paper's corner and computes the printable
 * rectangle in the same units.
 */
#include "print/PrintPage.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

int Units(double millimetres) {
    return qRound(millimetres * PrintUnitsPerMm);
}

} // namespace

QRect SetUpPrintPage(QPainter& painter, const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    const double unitsPerPixelX = 25.4 * PrintUnitsPerMm / device.logicalDpiX();
    // At 600 dpi a pixel is 254 / 600, about 0.42 units, so the painter is scaled by its inverse,
    // about 2.36.
    const double unitsPerPixelY = 25.4 * PrintUnitsPerMm / device.logicalDpiY();
    // Outside full-page mode the device's own origin is the corner of the margins, placed
    // on a whole device pixel.
    QPointF deviceOrigin;
    if (layout.mode() != QPageLayout::FullPageMode) {
        const QPoint corner = layout.paintRectPixels(device.logicalDpiX()).topLeft();
        deviceOrigin = QPointF(corner.x() * unitsPerPixelX, corner.y() * unitsPerPixelY);
    }

    painter.resetTransform();
    painter.scale(1 / unitsPerPixelX, 1 / unitsPerPixelY);
    painter.translate(-deviceOrigin);
    return PrintArea(layout);
}

QRect PrintArea(const QPageLayout& layout) {
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Edges are rounded, not the width: 210 mm paper with 5.04 mm margins gives edges 50 and 2050,
    // hence width 2000.
    const int left = Units(margins.left());
    const int top = Units(margins.top());
    return {left, top, Units(paper.width() - margins.right()) - left,
            Units(paper.height() - margins.bottom()) - top};
}
