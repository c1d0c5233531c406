/*
 * Draws small key layouts to PDF and measures the rendered page, so sizes, places and colours are
 * checked as they land on paper. A typical test binds a matrix through the fixture, sets up its
 * keys, renders the bytes from Pdf with TPdfRaster and compares grid lines with ExpectLines and
 * colours with Near. Positions are in 0.1 mm from the paper's top-left corner. Where a test
 * asserts on IsEmpty first, it stops there instead of measuring a page that was not rendered. The
 * last tests call the printing and export functions directly to check errors, device modes and
 * files.
 */
#include "print/LayoutPdf.h"

#include "../model/ErrorOf.h"
#include "PdfRaster.h"
#include "PrintFixture.h"
#include "print/KBLayoutPrint.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pages with 5 mm margins: the matrix starts at (52, 52) in 0.1 mm.
constexpr double X0 = 52;
constexpr double Y0 = 52;
// A key cell is 12.7 mm in both directions, so column n starts at X0 + (n - 1) * Cell: column 3 at
// 52 + 254 = 306.
constexpr double Cell = 127;

TPdfPage Paper(double widthMm, double heightMm) {
    TPdfPage page;
    // ExactMatch keeps the size as given; a looser match could replace it with a standard paper of
    // nearly the same size and move the expected lines.
    page.Paper = QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
    return page;
}

// PDF pages measure whole points.
QRect Whole(const TPdfPage& page) {
    const QSize points = page.Paper.sizePoints();
    // The casts round down, so the rectangle does not reach past the page: 100 mm is 283 points,
    // which is 998.4 units and becomes 998.
    return {0, 0, static_cast<int>(PointsToUnits(points.width())),
            static_cast<int>(PointsToUnits(points.height()))};
}

// The steps are distances from one line to the next, not positions: 52 with steps of 127 and 127
// gives 52, 179 and 306.
std::vector<double> Expected(double first, std::initializer_list<double> steps) {
    std::vector<double> lines{first};
    for (const double step : steps)
        lines.push_back(lines.back() + step);
    return lines;
}

// Colours within what image compression changes.
::testing::AssertionResult Near(const QColor& actual, const QColor& expected) {
    // The differences of the three channels are added up, so one limit covers them together: (250,
    // 4, 3) against pure red gives 5 + 4 + 3 = 12 and still passes.
    const int difference = std::abs(actual.red() - expected.red()) +
                           std::abs(actual.green() - expected.green()) +
                           std::abs(actual.blue() - expected.blue());
    if (difference <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

// Lines within half a pixel of where they belong.
void ExpectLines(const std::vector<double>& actual, const std::vector<double>& expected) {
    // The sizes must agree before the loop indexes both vectors. A fatal assertion leaves only
    // this helper, so the calling test carries on with its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.5) << "line " << i;
}

class LayoutPdfTest : public ::testing::Test, protected PrintFixture {
protected:
    QByteArray Pdf(const TPdfPage& page, int layer = 0) { return LayoutPdf(layout, page, layer); }
};

// Three columns and two rows need four lines across and three down, because neighbouring cells
// share a line: 52, 179, 306, 433 and 52, 179, 306.
TEST_F(LayoutPdfTest, KeyCellMeasures12Point7MillimetresOnPaper) {
    Bind(3, 2);
    const TPdfPage page = Paper(100, 60);
    const QByteArray pdf = Pdf(page);
    // The page measures the paper in whole points: 283 x 170 for 100 x 60 mm.
    const QSizeF points = TPdfRaster::PageSizeInPoints(pdf);
    EXPECT_EQ(points, QSizeF(283, 170));

    const TPdfRaster raster(pdf, Whole(page));
    ASSERT_FALSE(raster.IsEmpty());
    ExpectLines(raster.LinesAcrossRow(Y0 + Cell / 2), Expected(X0, {Cell, Cell, Cell}));
    ExpectLines(raster.LinesAcrossColumn(X0 + Cell / 2), Expected(Y0, {Cell, Cell}));
}

// 1900 / 127 is 14.96, so 14 whole columns fit and the other six go into a second block that
// starts again at the left margin.
TEST_F(LayoutPdfTest, TwentyColumnsOn1900UnitsContinueHalfAGapBelow) {
    Bind(20, 2);
    const TPdfPage page = Paper(200, 80); // 190 mm between the margins
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());
    std::vector<double> main{X0};
    for (int i = 1; i <= 14; ++i)
        main.push_back(X0 + Cell * i);
    ExpectLines(raster.LinesAcrossRow(Y0 + Cell / 2), main);
    // Two rows end at 52 + 254 = 306; half a gap of 76 further down, the second block starts at
    // 344.
    const double continuation = Y0 + 2 * Cell + 38;
    // Six columns have seven lines, at the same places as the first seven lines of the main block.
    ExpectLines(raster.LinesAcrossRow(continuation + Cell / 2),
                std::vector<double>(main.begin(), main.begin() + 7));
    ExpectLines(
        raster.LinesAcrossColumn(X0 + Cell / 2),
        {Y0, Y0 + Cell, Y0 + 2 * Cell, continuation, continuation + Cell, continuation + 2 * Cell});
}

// Seven rows take 889 of the 950 units and eight would take 1016, so the page breaks after the
// seventh. Ten columns take 1270 of the 1380 units across and need no second block.
TEST_F(LayoutPdfTest, WhatDoesNotFitTheSmallPaperContinuesOnTheNextPage) {
    Bind(10, 8);
    TPdfPage page;
    page.Paper = QPageSize(QPageSize::A6);
    page.Orientation = QPageLayout::Landscape; // 950 high between the margins: 7 rows
    const QByteArray pdf = Pdf(page);
    // The last character class keeps the page tree's /Pages object out of the count, so only real
    // pages are counted.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(pageObject), 2);

    // The paper size is kept in portrait, so width and height are swapped by hand to cover the
    // landscape page.
    const QSize points = page.Paper.sizePoints().transposed();
    const TPdfRaster raster(pdf, QRect(0, 0, static_cast<int>(PointsToUnits(points.width())),
                                       static_cast<int>(PointsToUnits(points.height()))));
    ASSERT_FALSE(raster.IsEmpty());
    // The first page ends with the seventh row, its bottom line drawn; no part of the eighth.
    ExpectLines(raster.LinesAcrossColumn(X0 + Cell / 2),
                Expected(Y0, {Cell, Cell, Cell, Cell, Cell, Cell, Cell}));
}

// The group covers columns 2 and 3 of row 1. Printed on its own it is two cells and the gap
// between them wide: 2 * 127 + 76 = 330.
TEST_F(LayoutPdfTest, GroupPrintsAtItsRealSizeBelowTheMatrixWithItsTopLeftKey) {
    Bind(4, 2);
    Group({2, 1, 3, 1});
    Picture(2, 1).SetBackgroundColor(0x000000FF); // red
    Picture(3, 1).SetBackgroundColor(0x00FF0000); // blue, hidden by the group
    Picture(4, 1).SetBackgroundColor(0x00FF0000);
    const TPdfPage page = Paper(100, 80);
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());

    // Two rows end at 306 and a full gap of 76 follows, so the group's top edge is at 382.
    const double top = Y0 + 2 * Cell + 76;
    ExpectLines(raster.LinesAcrossRow(top + Cell / 2), {X0, X0 + 330});
    // X0 + 165 is the middle of the group and also runs through column 2 of the matrix. The lines
    // at 52 and 179 show that the grid is drawn even around a cell left blank.
    ExpectLines(raster.LinesAcrossColumn(X0 + 165),
                {Y0, Y0 + Cell, Y0 + 2 * Cell, top, top + Cell});
    EXPECT_TRUE(Near(raster.Color(X0 + 165, top + Cell / 2), QColor(Qt::red)));
    // The group's cells in the matrix stay blank; a key outside it shows its own colour.
    EXPECT_TRUE(Near(raster.Color(X0 + 1.5 * Cell, Y0 + Cell / 2), QColor(Qt::white)));
    EXPECT_TRUE(Near(raster.Color(X0 + 2.5 * Cell, Y0 + Cell / 2), QColor(Qt::white)));
    EXPECT_TRUE(Near(raster.Color(X0 + 3.5 * Cell, Y0 + Cell / 2), QColor(Qt::blue)));
}

// Colour 0 leaves the paper white. The second key differs from it by one step in each channel and
// must come out nearly black, so only the exact value 0 is exempt.
TEST_F(LayoutPdfTest, BlackBackgroundIsNotFilled) {
    Bind(2, 1);
    Picture(1, 1).SetBackgroundColor(0);
    Picture(2, 1).SetBackgroundColor(0x00010101); // nearly black: filled
    const TPdfPage page = Paper(60, 40);
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());
    EXPECT_TRUE(Near(raster.Color(X0 + Cell / 2, Y0 + Cell / 2), QColor(Qt::white)));
    EXPECT_LT(raster.Grey(X0 + 1.5 * Cell, Y0 + Cell / 2), 10);
}

TEST_F(LayoutPdfTest, CellsWithoutKeyAreBlankInTheMainBlockAndGreyInTheContinuation) {
    Bind(3, 1, 3, 1);
    Picture(1, 1).SetBackgroundColor(0x00FF0000);
    // 300 units lie between the margins and two columns take 254, so column 3 moves to the block
    // below.
    const TPdfPage page = Paper(40, 60); // room for two columns
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());
    EXPECT_TRUE(Near(raster.Color(X0 + Cell / 2, Y0 + Cell / 2), QColor(Qt::blue)));
    // Column 3 is the first cell of the second block, whose top is at 52 + 127 + 38 = 217.
    EXPECT_TRUE(
        Near(raster.Color(X0 + Cell / 2, Y0 + Cell + 38 + Cell / 2), QColor(240, 240, 240)));
}

// One pixel prints as 0.1 mm. The bitmap's left half is green, the transparent colour, so the
// yellow background shows through there while the blue half stays.
TEST_F(LayoutPdfTest, ImageIsCentredAtItsOwnSizeWithoutItsTransparentColour) {
    Bind(1, 1);
    Picture(1, 1).SetPicture(
        {QStringLiteral("TBitmap"), BitmapData(HalfGreenHalfBlue(40, 20)), true});
    Picture(1, 1).SetBackgroundColor(0x0000FFFF); // yellow
    const TPdfPage page = Paper(30, 30);
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());
    // 40 x 20 pixels become 4 x 2 mm, centred in the cell.
    const double left = X0 + 10 + (107 - 40) / 2;
    // The picture is centred in the cell less 10 units on each side, 107 of 127. Integer division
    // gives 33 and 43, so its corner is at (95, 105).
    const double top = Y0 + 10 + (107 - 20) / 2;
    EXPECT_TRUE(Near(raster.Color(left + 30, top + 10), QColor(Qt::blue)));
    EXPECT_TRUE(Near(raster.Color(left + 10, top + 10), QColor(Qt::yellow)));
    // The last two points lie two units past the right and the bottom edge of the picture, so an
    // enlarged picture would cover them.
    EXPECT_TRUE(Near(raster.Color(left + 42, top + 10), QColor(Qt::yellow)));
    EXPECT_TRUE(Near(raster.Color(left + 30, top + 22), QColor(Qt::yellow)));
}

// The rectangle of the pixels of one colour within a rectangle, in 0.1 mm.
QRectF Extent(const TPdfRaster& raster, const QRectF& within, const QColor& color) {
    // The bounds start inside out and each matching pixel pulls them in. If no pixel matches,
    // width and height stay negative and the size checks of the caller fail.
    double left = within.right(), right = within.left(), top = within.bottom(),
           bottom = within.top();
    // Half a unit is one pixel of the raster, so no pixel is skipped.
    for (double y = within.top(); y < within.bottom(); y += 0.5) {
        for (double x = within.left(); x < within.right(); x += 0.5) {
            const QColor c = raster.Color(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) >
                60)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

TEST_F(LayoutPdfTest, TextIsCentredInItsFontSizeOnPaper) {
    Bind(2, 1);
    TFontValue font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.SetSize(20);
    font.Color = 0x000000FF;
    Picture(1, 1).SetFont(font);
    Picture(1, 1).SetText(QStringLiteral("H"));
    Picture(2, 1).SetFont(font);
    Picture(2, 1).SetText(QStringLiteral("HH"));
    Picture(2, 1).SetTextOrientation(1);
    const TPdfPage page = Paper(40, 30);
    const TPdfRaster raster(Pdf(page), Whole(page));
    ASSERT_FALSE(raster.IsEmpty());

    const QRectF h = Extent(raster, QRectF(X0 + 1, Y0 + 1, Cell - 2, Cell - 2), Qt::red);
    // A capital of a 20 point font (7.1 mm) stands about 5 mm high.
    EXPECT_NEAR(h.height(), 51, 6);
    EXPECT_NEAR(h.center().x(), X0 + Cell / 2, 3);
    EXPECT_NEAR(h.center().y(), Y0 + Cell / 2, 12);

    // Vertical text: the two letters one above the other.
    const QRectF hh = Extent(raster, QRectF(X0 + Cell + 1, Y0 + 1, Cell - 2, Cell - 2), Qt::red);
    // Stacked letters are as wide as one letter and about twice as high; side by side they would
    // be about twice as wide and no higher than one.
    EXPECT_NEAR(hh.width(), h.width(), 2);
    EXPECT_GT(hh.height(), 1.8 * h.height());
    EXPECT_NEAR(hh.center().x(), X0 + 1.5 * Cell, 3);
}

// Layers count from 0. The colour is set on layer 1 only, so layer 0 must stay white, and with two
// layers index 2 is the first invalid one.
TEST_F(LayoutPdfTest, OtherLayerPrintsItsOwnPictures) {
    Bind(1, 1, 2);
    Picture(1, 1, 1).SetBackgroundColor(0x000000FF);
    const TPdfPage page = Paper(30, 30);
    EXPECT_TRUE(
        Near(TPdfRaster(Pdf(page, 0), Whole(page)).Color(X0 + 60, Y0 + 60), QColor(Qt::white)));
    EXPECT_TRUE(
        Near(TPdfRaster(Pdf(page, 1), Whole(page)).Color(X0 + 60, Y0 + 60), QColor(Qt::red)));
    EXPECT_EQ(ErrorOf([&] { Pdf(page, 2); }), QStringLiteral("Invalid layer index 2"));
}

TEST_F(LayoutPdfTest, ErrorsComeBeforeThePageStarts) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer ends with this block, before the buffer it writes to. Anything it emits on
        // closing is then in the array when the check for emptiness runs.
        QPdfWriter writer(&buffer);
        const TKBLayout unbound;
        EXPECT_EQ(ErrorOf([&] { TKBLayoutPrint::Print(unbound, writer); }),
                  QStringLiteral("Keyboard is not assigned"));
        Bind(1, 1);
        EXPECT_EQ(ErrorOf([&] { TKBLayoutPrint::Print(layout, writer, 1); }),
                  QStringLiteral("Invalid layer index 1"));
    }
    EXPECT_TRUE(pdf.isEmpty());
}

TEST_F(LayoutPdfTest, FullPageDeviceDrawsInTheSamePlace) {
    Bind(2, 1);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPageLayout pageLayout(QPageSize(QSizeF(50, 30), QPageSize::Millimeter),
                               QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                               QPageLayout::Millimeter);
        // In full page mode the device's origin is the paper's corner instead of the margins'
        // corner. Printing has to add the margins itself for the lines to stay at 52, 179 and 306.
        pageLayout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(pageLayout);
        // The writer and then the buffer are destroyed right after this call, which completes the
        // PDF before it is rendered below.
        TKBLayoutPrint::Print(layout, writer);
    }
    const TPdfRaster raster(pdf, QRect(0, 0, 500, 300));
    ASSERT_FALSE(raster.IsEmpty());
    ExpectLines(raster.LinesAcrossRow(Y0 + Cell / 2), Expected(X0, {Cell, Cell}));
}

TEST_F(LayoutPdfTest, ExportWritesTheFileOnlyWhenDrawingSucceeds) {
    Bind(1, 1);
    const QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("keys.pdf"));
    ExportLayoutPdf(layout, Paper(30, 30), 0, fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    file.close();
    // The good file has to go first, or the last check would find it and could not tell whether
    // the failed export had left one.
    ASSERT_TRUE(file.remove());
    // The layout has a single layer, so index 5 makes the drawing fail.
    EXPECT_FALSE(ErrorOf([&] { ExportLayoutPdf(layout, Paper(30, 30), 5, fileName); }).isEmpty());
    EXPECT_FALSE(QFile::exists(fileName));
}

} // namespace
