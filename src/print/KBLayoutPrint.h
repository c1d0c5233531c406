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
    // The pages on a printer or PDF writer, drawn as DrawLayout does into the area the
    // device's margins leave. The page is drawn aside first, so that an error while drawing
    // prints nothing; one on the device itself still ends the page before it is raised.
    static void Print(const TKBLayout& layout, QPagedPaintDevice& device, int layerIndex = 0,
                      const TPrintMetrics& metrics = {});

    // How many pages the layout takes in this drawing area, and one of them: the part of
    // DrawLayout's drawing that falls on it, moved to the area's top.
    static int PageCount(const TKBLayout& layout, const QRect& area,
                         const TPrintMetrics& metrics = {});
    static void DrawPage(const TKBLayout& layout, QPainter& painter, const QRect& area, int page,
                         int layerIndex = 0, const TPrintMetrics& metrics = {});

    // The whole drawing, however tall: the matrix of the layer's keys (a cell without a key
    // is blank; a key of a group leaves its cell to the group), its continuations when it is
    // wider than the area, and every key group drawn with the key at its top-left cell.
    static void DrawLayout(const TKBLayout& layout, QPainter& painter, const QRect& area,
                           int layerIndex = 0, const TPrintMetrics& metrics = {});

    // One key cap into a rectangle: its background (unless black), its image fitted inside
    // a 1 mm margin, and its text in its own font, horizontal and word-wrapped or one
    // character a line; with `tillText`, what its press codes type in a small line at the
    // bottom.
    static void DrawKey(QPainter& painter, const QRect& rect, const TKey& key,
                        bool tillText = false);

    // What DrawLayout covers: more than the area when the layout does not fit the page.
    static QRect Bounds(const TKBLayout& layout, const QRect& area,
                        const TPrintMetrics& metrics = {});
};
