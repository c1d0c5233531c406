/*
 * Renders a layout to PDF bytes in memory and only then passes them to the file writer, so a
 * drawing error is raised before the file is touched.
 */
#include "print/LayoutPdf.h"

#include "print/KBLayoutPrint.h"
#include "print/PrintPage.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/Version.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

QPageLayout PageLayout(const TPdfPage& page) {
    const QMarginsF margins(page.MarginMm, page.MarginMm, page.MarginMm, page.MarginMm);
    return {page.Paper, page.Orientation, margins, QPageLayout::Millimeter};
}

} // namespace

QByteArray LayoutPdf(const TKBLayout& layout, const TPdfPage& page, int layerIndex) {
    const QPageLayout pageLayout = PageLayout(page);
    // Margins of 105 mm use up the 210 mm width of portrait A4 and are refused here.
    if (!pageLayout.isValid() || pageLayout.paintRect(QPageLayout::Millimeter).isEmpty())
        throw EError(QStringLiteral("The margins leave no room on the paper"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer it writes to is read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Tastix %1").arg(QLatin1String(TASTIX_VERSION)));
        writer.setTitle(page.Title);
        // Print takes its drawing area from the device's page layout, so this must come first.
        writer.setPageLayout(pageLayout);
        TPrintMetrics metrics;
        metrics.TillText = page.TillText;
        TKBLayoutPrint::Print(layout, writer, layerIndex, metrics);
    }
    return buffer.data();
}

void ExportLayoutPdf(const TKBLayout& layout, const TPdfPage& page, int layerIndex,
                     const QString& fileName) {
    WriteFileAtomically(fileName, LayoutPdf(layout, page, layerIndex));
}

QRect PdfDrawingArea(const TPdfPage& page) {
    return PrintArea(PageLayout(page));
}
