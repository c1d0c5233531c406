#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// A part of a PDF page as pdftoppm renders it (grey, 508 dpi: two pixels to 0.1 mm), so a
// test measures what a printer would print rather than what the program meant to draw.
class TPdfRaster {
public:
    static constexpr int PixelsPerUnit = 2;

    // Renders the part of the first page given in 0.1 mm from the paper's top-left corner.
    // A failure is a test failure and leaves the raster empty.
    TPdfRaster(const QByteArray& pdf, const QRect& part);

    bool IsEmpty() const { return image_.isNull(); }
    // The grey level (0 black, 255 white) and the colour at a point in 0.1 mm of the page.
    int Grey(double x, double y) const;
    QColor Color(double x, double y) const;
    // Centres (in 0.1 mm of the page) of the dark lines crossing a row or a column.
    std::vector<double> LinesAcrossRow(double y) const;
    std::vector<double> LinesAcrossColumn(double x) const;

    // The page size in points, as pdfinfo reports it, or an empty size.
    static QSizeF PageSizeInPoints(const QByteArray& pdf);

private:
    QPoint Pixel(double x, double y) const;
    std::vector<double> Runs(bool alongRow, double at) const;

    QImage image_;
    QRect part_;
};

// How many 0.1 mm a PDF length in points is.
inline double PointsToUnits(double points) {
    return points * 254.0 / 72.0;
}
