/*
 * Picks the papers to offer for a printer and finds its current one among them.
 */
#include "ui/print/PaperChoices.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

QList<QPageSize> StandardPapers() {
    QList<QPageSize> papers;
    for (const QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B4, QPageSize::B5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
        papers << QPageSize(id);
    return papers;
}

} // namespace

QList<QPageSize> PaperChoices(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        // An empty list from the driver falls through to the standard papers, so the result is not
        // empty.
        const QList<QPageSize> papers = QPrinterInfo(printer).supportedPageSizes();
        if (!papers.isEmpty())
            return papers;
    }
    return StandardPapers();
}

qsizetype CurrentPaperIndex(const QList<QPageSize>& papers, const QPrinter& printer) {
    const QPageSize current = printer.pageLayout().pageSize();
    for (qsizetype i = 0; i < papers.size(); ++i) {
        // Compares sizes, not names, so A4 is found under whatever name the driver gives it.
        if (papers.at(i).isEquivalentTo(current))
            return i;
    }
    return -1;
}
