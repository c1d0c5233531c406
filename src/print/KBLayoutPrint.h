#pragma once

#include "print/LayoutPrintGeometry.h"

#include <QRect>

class QPagedPaintDevice;
class QPainter;
class TKBLayout;
class TKey;

// Draws a layout as a sheet of key caps at their real size, to cut out and put under the
// keys' clear caps: the key matrix, then the key groups. The painter draws in 0.1 mm.
class TKBLayoutPrint {
public:
    // One page on a printer or PDF writer, drawn as DrawLayout does into the area the
    // device's margins leave. An error while drawing ends the page first, so a printer
    // is never left inside a document; the error is raised after that.
    static void Print(const TKBLayout& layout, QPagedPaintDevice& device, int layerIndex = 0);

    // The page: the matrix of the layer's keys (a cell without a key is blank; a key of a
    // group leaves its cell to the group), its continuation when it is wider than the area,
    // and every key group drawn with the key at its top-left cell.
    static void DrawLayout(const TKBLayout& layout, QPainter& painter, const QRect& area,
                           int layerIndex = 0, const TPrintMetrics& metrics = {});

    // One key cap into a rectangle: its background (unless black), its image fitted inside
    // a 1 mm margin, and its text in its own font, horizontal and word-wrapped or one
    // character a line.
    static void DrawKey(QPainter& painter, const QRect& rect, const TKey& key);

    // What DrawLayout covers: more than the area when the layout does not fit the page.
    static QRect Bounds(const TKBLayout& layout, const QRect& area,
                        const TPrintMetrics& metrics = {});
};
