#pragma once

#include <QRect>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;

// Drawing units per millimetre: layouts are printed in 0.1 mm.
inline constexpr double PrintUnitsPerMm = 10.0;

// Sets up a painter that is active on a paged device (a printer or a PDF writer) so that
// one unit is 0.1 mm on paper and (0, 0) is the paper's top-left corner, whatever margins
// the device keeps. Returns the drawing area: the paper less the page layout's margins,
// which a printer sets to the edges it cannot print.
QRect SetUpPrintPage(QPainter& painter, const QPagedPaintDevice& device);

// The drawing area of a page in 0.1 mm: the paper less the layout's margins.
QRect PrintArea(const QPageLayout& layout);
