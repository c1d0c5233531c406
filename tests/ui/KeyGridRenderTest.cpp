#include "Contrast.h"
#include "GridFixture.h"
#include "QtGeometryPrinters.h"
#include "ui/common/Theme.h"
#include "ui/grid/KeyGrid.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool IsBluish(QRgb p) {
    return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90;
}
bool IsGreenish(QRgb p) {
    return qGreen(p) > 90 && qRed(p) < 60 && qBlue(p) < 60;
}
bool IsReddish(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool IsDark(QRgb p) {
    return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
}

int CountPixels(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// A 4 x 3 model with two layers and no key at (4, 3), drawn 270 x 179 pixels: every key cell
// is 60 x 50 pixels behind a 25-pixel header.
class KeyGridRenderTest : public ::testing::Test {
protected:
    KeyGridRenderTest()
        : fixture(4, 3, 2, {QPoint(4, 3)}), grid(fixture.Layout(), fixture.Settings()) {
        grid.resize(270, 179);
        fixture.Key(0, 1, 1).SetKeyType(ktMacros);
        fixture.Key(0, 1, 1).PressCodes()->SetText(QStringLiteral("+A -A"));
        fixture.Key(1, 1, 1).SetKeyType(ktMacros);
        fixture.Key(1, 1, 1).PressCodes()->SetText(QStringLiteral("+B -B"));
        fixture.Key(0, 2, 1).SetKeyType(ktGoUp);
        fixture.Key(0, 3, 1).SetKeyType(ktTemp2);
        fixture.Layout().SetSelection({1, 2, 2, 3});
        fixture.Layout().GroupSelection();
        fixture.Layout().SetSelection({});
        grid.Refresh();
    }

    QImage Paint() {
        QImage image(grid.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        grid.render(&image);
        return image;
    }

    QRect Cell(int col, int row) const { return grid.Geometry().CellRect(col, row); }
    QColor Role(QPalette::ColorRole role) const { return grid.palette().color(role); }

    TGridLayout fixture;
    TKeyGrid grid;
};

} // namespace

TEST_F(KeyGridRenderTest, HeadersCornerAndEmptyCells) {
    ASSERT_EQ(Cell(4, 3), QRect(25 + 3 * 61 + 1, 25 + 2 * 51 + 1, 60, 50));
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 128, 0));
    // The corner shows the current layer's number in black.
    EXPECT_GT(CountPixels(image, Cell(0, 0), IsDark), 0);
    EXPECT_EQ(image.pixelColor(Cell(2, 0).topLeft() + QPoint(2, 2)), Role(QPalette::Button));
    EXPECT_EQ(image.pixelColor(Cell(0, 2).topLeft() + QPoint(2, 2)), Role(QPalette::Button));
    // No key at (4, 3): drawn like a header, and never selectable.
    EXPECT_EQ(image.pixelColor(Cell(4, 3).center()), Role(QPalette::Button));
    EXPECT_EQ(image.pixelColor(Cell(4, 2).center()), Role(QPalette::Base));
}

TEST_F(KeyGridRenderTest, LayerLinesAndKeyTypeGlyphs) {
    // The layer edits go to is the one marked, whatever another document's layer is.
    fixture.Layout().SetLayerIndex(1);
    fixture.Settings().SetCurrentLayer(0);
    const QImage image = Paint();
    const int h = grid.fontMetrics().boundingRect(QStringLiteral("999")).height();
    const QRect line0 = Cell(1, 1).adjusted(0, 1, 0, 0);
    const QRect first(line0.topLeft(), QSize(line0.width(), h));
    const QRect second = first.translated(0, h);
    // Layer 1 is current: its line is green, layer 0's black.
    EXPECT_GT(CountPixels(image, second, IsGreenish), 0);
    EXPECT_EQ(CountPixels(image, first, IsGreenish), 0);
    EXPECT_GT(CountPixels(image, first, IsDark), 0);
    // An up arrow in blue, a temporary switch in red, nothing for a key without a type.
    EXPECT_GT(CountPixels(image, Cell(2, 1), IsBluish), 0);
    EXPECT_GT(CountPixels(image, Cell(3, 1), IsReddish), 0);
    EXPECT_EQ(CountPixels(image, Cell(4, 1), IsDark), 0);
}

// Under a dark palette every caption and arrow stays readable, selected or not, and the grid
// draws no light cells of its own.
TEST_F(KeyGridRenderTest, CaptionsAndArrowsAreReadableOnADarkPalette) {
    grid.setPalette(Theme::DarkPalette());
    fixture.Layout().SetLayerIndex(1);
    const QColor base = Role(QPalette::Base);
    const int h = grid.fontMetrics().boundingRect(QStringLiteral("999")).height();
    const QRect line0 = Cell(1, 1).adjusted(0, 1, 0, 0);
    const QRect first(line0.topLeft(), QSize(line0.width(), h));
    const QRect second = first.translated(0, h);

    QImage image = Paint();
    EXPECT_LT(MeanBrightness(image), 0.45);
    EXPECT_GE(TextContrast(image, first, base), 4.5) << "a layer's codes";
    EXPECT_GE(TextContrast(image, second, base), 4.5) << "the current layer's codes";
    EXPECT_GE(TextContrast(image, Cell(2, 1), base), 4.5) << "a layer switch's arrow";
    EXPECT_GE(TextContrast(image, Cell(3, 1), base), 4.5) << "a temporary switch's arrows";
    const auto greenest = [](QRgb p) {
        return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
    };
    EXPECT_GT(CountPixels(image, second, greenest), 0) << "the current layer stays green";

    ASSERT_TRUE(grid.SelectCell(1, 1));
    ASSERT_TRUE(grid.SelectCell(3, 1, true));
    image = Paint();
    const QColor highlight = Role(QPalette::Highlight);
    EXPECT_GE(TextContrast(image, first, highlight), 3.0);
    EXPECT_GE(TextContrast(image, Cell(2, 1), highlight), 3.0);
}

TEST_F(KeyGridRenderTest, GroupOutlineFollowsTheGroupsEdges) {
    const QImage image = Paint();
    const QRect topLeft = Cell(1, 2);
    EXPECT_EQ(image.pixelColor(topLeft.center().x(), topLeft.top()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(topLeft.left(), topLeft.center().y()), QColor(Qt::black));
    // Inside the group no edge is drawn.
    EXPECT_EQ(image.pixelColor(topLeft.right(), topLeft.center().y()), Role(QPalette::Base));
    EXPECT_EQ(image.pixelColor(topLeft.center().x(), topLeft.bottom()), Role(QPalette::Base));
    const QRect bottomRight = Cell(2, 3);
    EXPECT_EQ(image.pixelColor(bottomRight.right(), bottomRight.center().y()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(bottomRight.center().x(), bottomRight.bottom()), QColor(Qt::black));
    // A cell outside any group has none.
    EXPECT_EQ(image.pixelColor(Cell(3, 2).center().x(), Cell(3, 2).top()), Role(QPalette::Base));
}

TEST_F(KeyGridRenderTest, SelectedCellsAreHighlightedWithContrastingGroupEdges) {
    ASSERT_TRUE(grid.SelectCell(1, 2));
    ASSERT_TRUE(grid.SelectCell(3, 2, true));
    const QImage image = Paint();
    const QColor highlight = Role(QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(Cell(3, 2).center()), highlight);
    EXPECT_EQ(image.pixelColor(Cell(2, 2).center()), highlight);
    EXPECT_EQ(image.pixelColor(Cell(3, 1).center()), Role(QPalette::Base));
    // The selected part of the group is outlined 2 pixels wide in the highlight's text colour,
    // plainly lighter or darker than the highlight; the rest stays black.
    const QColor edge = Role(QPalette::HighlightedText);
    EXPECT_GT(std::abs(edge.lightness() - highlight.lightness()), 100);
    const QRect cell = Cell(1, 2);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top()), edge);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top() + 1), edge);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top() + 2), highlight);
    EXPECT_EQ(image.pixelColor(Cell(1, 3).left(), Cell(1, 3).center().y()), QColor(Qt::black));
}

TEST_F(KeyGridRenderTest, PictureViewShowsBackgroundImageAndHighlight) {
    fixture.Settings().SetViewMode(TKeyGrid::vmPicture);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    TKeyPicture& picture = *fixture.Key(0, 3, 2).Picture();
    picture.SetBackgroundColor(0x0000FF); // red
    picture.SetPicture(BitmapPicture(blue));
    // Pictures of other layers are not shown.
    fixture.Key(1, 4, 2).Picture()->SetBackgroundColor(0x0000FF);
    QImage image = Paint();
    const QRect cell = Cell(3, 2);
    const QRect drawn(cell.left() + (60 - 10) / 2, cell.top() + (50 - 10) / 2, 10, 10);
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(drawn.topLeft()), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(drawn.bottomRight()), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(drawn.bottomRight() + QPoint(1, 1)), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(Cell(4, 2).center()), QColor(Qt::white));

    ASSERT_TRUE(grid.SelectCell(3, 2));
    image = Paint();
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(2, 2)), Role(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(drawn.center()), QColor(0, 0, 255));
}

TEST_F(KeyGridRenderTest, PictureTextIsDrawnInItsFontColour) {
    fixture.Settings().SetViewMode(TKeyGrid::vmPicture);
    TKeyPicture& horizontal = *fixture.Key(0, 1, 1).Picture();
    TFontValue font = horizontal.Font();
    font.Color = 0x0000FF; // red
    font.SetSize(10);
    horizontal.SetFont(font);
    horizontal.SetText(QStringLiteral("Total"));
    TKeyPicture& vertical = *fixture.Key(0, 2, 1).Picture();
    font.Color = 0xFF0000; // blue
    vertical.SetFont(font);
    vertical.SetText(QStringLiteral("I"));
    vertical.SetTextOrientation(1);
    const QImage image = Paint();
    // Horizontal text sits in the middle band of the cell; a single vertical character in its
    // centre.
    const QRect h = Cell(1, 1);
    EXPECT_GT(CountPixels(image, h.adjusted(0, 15, 0, -15), IsReddish), 0);
    EXPECT_EQ(CountPixels(image, h.adjusted(0, 0, 0, -40), IsReddish), 0);
    const QRect v = Cell(2, 1);
    EXPECT_GT(CountPixels(image, v.adjusted(20, 10, -20, -10), IsBluish), 0);
    EXPECT_EQ(CountPixels(image, v.adjusted(0, 0, -40, 0), IsBluish), 0);
}

TEST(KeyGridTextTest, ReleaseCodesFollowACaret) {
    TGridLayout fixture(1, 1, 1);
    TKey& key = fixture.Key(0, 1, 1);
    key.SetKeyType(ktMacros);
    key.PressCodes()->SetText(QStringLiteral("+LShift +A -A -LShift"));
    EXPECT_EQ(TKeyGrid::KeyText(key, false), QStringLiteral("+LShift +A -A -LShift"));
    EXPECT_EQ(TKeyGrid::KeyText(key, true), QStringLiteral("LShift+A"));
    key.PressCodes()->SetText(QStringLiteral("+A"));
    key.ReleaseCodes()->SetText(QStringLiteral("-A"));
    EXPECT_EQ(TKeyGrid::KeyText(key, false), QStringLiteral("+A^-A"));
}

TEST_F(KeyGridRenderTest, AKeysToolTipGivesTheFullCodesOfEveryLayer) {
    fixture.Key(1, 1, 1).ReleaseCodes()->SetText(QStringLiteral("-LShift"));
    // Under each press, what it types at the till.
    EXPECT_EQ(
        grid.CellToolTip(1, 1),
        QString::fromUtf8("Layer 1\n    Press: +A -A\n    Types: a (US English), ф (Russian)\n"
                          "Layer 2\n    Press: +B -B\n    Types: b (US English), и (Russian)\n"
                          "    Release: -LShift"));
    EXPECT_EQ(grid.CellToolTip(2, 1), QString()); // a layer switch sends no codes
    EXPECT_EQ(grid.CellToolTip(3, 3), QString()); // nothing assigned
}

// The marks take the palette's colours: a scheme that changes them changes the marks.
TEST_F(KeyGridRenderTest, MarksAreDrawnInThePalettesColours) {
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Link, QColor(255, 0, 255));
    palette.setColor(QPalette::Highlight, QColor(0, 200, 0));
    grid.setPalette(palette);
    TGridMarks marks;
    marks.Differences.insert(QPoint(1, 3), QStringLiteral("Layer 1, key R3C1: type"));
    marks.Changed.insert(QPoint(2, 1));
    marks.Found.insert(QPoint(3, 3));
    grid.SetMarks(marks);
    const QImage image = Paint();

    // The outline along the cell's edges, its middle left alone.
    const QRect outlined = Cell(1, 3);
    EXPECT_EQ(image.pixelColor(outlined.left() + 2, outlined.center().y()), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(outlined.center()), Role(QPalette::Base));
    // The corner triangle, not the rest of the cell.
    const QRect changed = Cell(2, 1);
    EXPECT_EQ(image.pixelColor(changed.topRight() + QPoint(-1, 1)), QColor(0, 200, 0));
    EXPECT_NE(image.pixelColor(changed.bottomLeft() + QPoint(2, -2)), QColor(0, 200, 0));
    // The tint over a found key: the highlight over the base.
    const QColor tinted = image.pixelColor(Cell(3, 3).center());
    EXPECT_NE(tinted, Role(QPalette::Base));
    EXPECT_GT(tinted.green(), tinted.red());
    // What differs, in the tool tip.
    EXPECT_TRUE(grid.CellToolTip(1, 3).endsWith(
        QStringLiteral("Differs from the keyboard:\nLayer 1, key R3C1: type")));
}
