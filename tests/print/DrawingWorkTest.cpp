// The work of drawing a layout follows its keys: a model with a large grid and few keys
// draws as fast as those keys, not cell by cell.
#include "PrintFixture.h"
#include "print/KBLayoutPrint.h"
#include "print/LayoutPrintGeometry.h"

#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Counts the rectangles a painter fills or outlines; draws nothing.
class TCountingEngine : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRect*, int count) override { Rects += count; }
    void drawRects(const QRectF*, int count) override { Rects += count; }
    void drawLines(const QLine*, int count) override { Lines += count; }
    void drawLines(const QLineF*, int count) override { Lines += count; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return User; }

    int Rects = 0;
    int Lines = 0;
};

class TCountingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric which) const override {
        switch (which) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

    mutable TCountingEngine engine;
};

class DrawingWorkTest : public ::testing::Test, protected PrintFixture {};

TEST_F(DrawingWorkTest, ALargeGridWithTwoKeysDrawsTwoKeysAndTheLines) {
    keyboard.SetWidth(255);
    keyboard.SetHeight(255);
    keyboard.SetLayers(1);
    for (const int col : {1, 255}) {
        TKeyDef* def = keyboard.KeyDefs().Add();
        def->SetLeft(col);
        def->SetTop(col);
        def->SetLogicalNumber(col);
    }
    layout.SetKeyboard(&keyboard);
    for (const int col : {1, 255})
        Picture(col, col).SetBackgroundColor(0x0000FF);

    TCountingDevice device;
    QPainter painter(&device);
    TKBLayoutPrint::DrawLayout(layout, painter, QRect(0, 0, 2000, 2000), 0);
    painter.end();
    // A fill per block, a white cell and a background per key, the grid's lines (counted
    // apart): never a rectangle per empty cell.
    const TLayoutPrintGeometry geometry(255, 255, QRect(0, 0, 2000, 2000));
    EXPECT_LE(device.engine.Rects, geometry.BlockCount() + 2 * 2);
    EXPECT_GT(device.engine.Rects, 0);
    EXPECT_GT(device.engine.Lines, 2 * 255);
}

} // namespace
