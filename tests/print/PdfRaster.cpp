/*
 * Renders a PDF with pdftoppm and reads page sizes with pdfinfo, both run as separate programs on
 * a temporary copy of the bytes. The constructor loads the picture into memory, after which the
 * lookups turn 0.1 mm of the page into pixels. Both line searches share Runs, which scans one row
 * or column of pixels. The two programs must be installed where QProcess can find them.
 */
#include "PdfRaster.h"

#include <QColor>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Lines are black: a coloured fill is no line, however dark.
constexpr int DarkBelow = 128;

// The file is closed when this returns, so a program started afterwards reads all the bytes. The
// caller's directory must outlive that program.
QString WritePdf(const QTemporaryDir& dir, const QByteArray& pdf) {
    const QString fileName = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    return fileName;
}

// Failures are recorded without stopping the test, and whatever was printed is still returned. A
// program that cannot start also fails the wait.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not finish";
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TPdfRaster::TPdfRaster(const QByteArray& pdf, const QRect& part) : part_(part) {
    const QTemporaryDir dir;
    const QString pdfName = WritePdf(dir, pdf);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const int dpi = 254 * PixelsPerUnit; // 254 dpi is one pixel to 0.1 mm
    // With -singlefile only the first page is written and no page number is added to the name, so
    // the result is exactly page.png. The crop values are pixels, hence the factor on each.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), QStringLiteral("-x"),
         QString::number(part.x() * PixelsPerUnit), QStringLiteral("-y"),
         QString::number(part.y() * PixelsPerUnit), QStringLiteral("-W"),
         QString::number(part.width() * PixelsPerUnit), QStringLiteral("-H"),
         QString::number(part.height() * PixelsPerUnit), pdfName, prefix});
    image_.load(prefix + QStringLiteral(".png"));
    EXPECT_FALSE(image_.isNull()) << "pdftoppm rendered nothing";
}

// Fractions are cut off, and nothing checks that the point lies in the rendered part.
QPoint TPdfRaster::Pixel(double x, double y) const {
    return {static_cast<int>((x - part_.x()) * PixelsPerUnit),
            static_cast<int>((y - part_.y()) * PixelsPerUnit)};
}

int TPdfRaster::Grey(double x, double y) const {
    return qGray(image_.pixel(Pixel(x, y)));
}

QColor TPdfRaster::Color(double x, double y) const {
    return image_.pixelColor(Pixel(x, y));
}

std::vector<double> TPdfRaster::Runs(bool alongRow, double at) const {
    std::vector<double> centres;
    const QPoint start = Pixel(part_.x(), at);
    const QPoint startColumn = Pixel(at, part_.y());
    const int length = alongRow ? image_.width() : image_.height();
    int runStart = -1;
    // The extra step at i == length counts as light and so closes a line that touches the edge.
    for (int i = 0; i <= length; ++i) {
        bool dark = false;
        if (i < length) {
            const QPoint p = alongRow ? QPoint(i, start.y()) : QPoint(startColumn.x(), i);
            const QRgb rgb = image_.pixel(p);
            // The brightest channel decides. Pure red has a grey level of only 87, but its red
            // channel of 255 keeps it from passing as a line.
            dark = std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)}) < DarkBelow;
        }
        if (dark && runStart < 0)
            runStart = i;
        if (!dark && runStart >= 0) {
            // The run ends before i: dark pixels 103 to 105 give (103 + 106) / 2 / 2 = 52.25, to
            // which the part's offset is added.
            const double centre = (runStart + i) / 2.0 / PixelsPerUnit;
            centres.push_back(centre + (alongRow ? part_.x() : part_.y()));
            runStart = -1;
        }
    }
    return centres;
}

std::vector<double> TPdfRaster::LinesAcrossRow(double y) const {
    return Runs(true, y);
}

std::vector<double> TPdfRaster::LinesAcrossColumn(double x) const {
    return Runs(false, x);
}

QSizeF TPdfRaster::PageSizeInPoints(const QByteArray& pdf) {
    const QTemporaryDir dir;
    const QString info = Run(QStringLiteral("pdfinfo"), {WritePdf(dir, pdf)});
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch match = size.match(info);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}
