/*
 * Derives the margins from the printer's current page, so it has to be called again after a change
 * of paper or orientation.
 */
#include "ui/print/PrinterSetup.h"

#include "print/LayoutPdf.h"

#include <QPageLayout>
#include <QPrinter>

void SetPrintMargins(QPrinter& printer) {
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    if (layout.minimumMargins().isNull()) {
        const double mm = TPdfPage::DefaultMarginMm;
        printer.setPageMargins(QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
    } else {
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
}
