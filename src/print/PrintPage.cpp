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
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Outside full-page mode the device's own origin is the corner of the margins.
    const QPointF deviceOrigin = layout.mode() == QPageLayout::FullPageMode
                                     ? QPointF()
                                     : QPointF(margins.left(), margins.top());

    painter.resetTransform();
    painter.scale(device.logicalDpiX() / (25.4 * PrintUnitsPerMm),
                  device.logicalDpiY() / (25.4 * PrintUnitsPerMm));
    painter.translate(-deviceOrigin * PrintUnitsPerMm);
    return PrintArea(layout);
}

QRect PrintArea(const QPageLayout& layout) {
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const int left = Units(margins.left());
    const int top = Units(margins.top());
    return {left, top, Units(paper.width() - margins.right()) - left,
            Units(paper.height() - margins.bottom()) - top};
}
