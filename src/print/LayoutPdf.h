#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class TKBLayout;

// The page a layout is exported on. The margins stand in for the edges a printer cannot
// print, so that the PDF printed at 100% loses no key.
struct TPdfPage {
    static constexpr double DefaultMarginMm = 5;

    QPageSize Paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double MarginMm = DefaultMarginMm;
    // Shown by PDF viewers as the document's title.
    QString Title;
    // Each cap also shows what the key types at the till.
    bool TillText = false;
};

// The layout printed as a PDF document (more pages when it is taller than one), every size true on
// paper at 100%.
QByteArray LayoutPdf(const TKBLayout& layout, const TPdfPage& page, int layerIndex = 0);

// Writes that document to a file; an error while drawing or writing leaves any old file
// untouched. Raises EError.
void ExportLayoutPdf(const TKBLayout& layout, const TPdfPage& page, int layerIndex,
                     const QString& fileName);

// The drawing area of the page, in 0.1 mm (what the layout must fit in).
QRect PdfDrawingArea(const TPdfPage& page);
