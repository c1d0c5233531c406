// The main window's printing commands: preview, print and the PDF export.

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "print/KBLayoutPrint.h"
#include "print/LayoutPdf.h"
#include "ui/common/Prompt.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/print/PrinterSetup.h"
#include "ui/print/fmuPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>

// The preview stands in for the main window: it takes over its geometry and state, and the main
// window stays hidden until Closing fires. Paper, orientation and the till text setting go in here
// and come back through PreviewClosing.
void TfmMain::ShowPreview() {
    TfmDoc& doc = RequireDocument();
    auto* preview = new TfmPreview(
        doc.Layout(), prompt_, [this](const auto& command) { return Run(command); }, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The subwindow's state is captured now, before the main window hides. QPointer turns null if
    // that subwindow is destroyed in the meantime.
    connect(preview, &TfmPreview::Closing, this,
            [this, preview, docWindow = QPointer<QWidget>(doc.parentWidget()),
             docState = doc.parentWidget()->windowState()] {
                PreviewClosing(*preview, docWindow, docState);
            });
    preview->SetPaper(paper_, orientation_);
    preview->SetTillText(printTillText_);
    preview->setGeometry(geometry());
    preview->setWindowState(windowState());
    preview->show();
    hide();
}

// Runs from the Closing signal, while the preview still exists: it deletes itself on close, so its
// settings have to be copied out here. PrintLayout, ExportPdf and the next preview then use them.
void TfmMain::PreviewClosing(const TfmPreview& preview, QWidget* docWindow,
                             Qt::WindowStates docState) {
    setGeometry(preview.geometry());
    setWindowState(preview.windowState());
    paper_ = preview.Printer().pageLayout().pageSize();
    orientation_ = preview.Printer().pageLayout().orientation();
    printTillText_ = preview.TillText();
    show();
    // Restored only after show(), and skipped when the document's window is gone.
    if (docWindow)
        docWindow->setWindowState(docState);
    RefreshCommands();
}

void TfmMain::PrintLayout() {
    const TKBLayout& layout = RequireLayout();
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog so that it starts from the remembered page. What the user changes
    // there applies to this printout only, since the local printer is not copied back to paper_ or
    // orientation_.
    printer.setPageSize(paper_);
    printer.setPageOrientation(orientation_);
    SetPrintMargins(printer);
    if (!prompt_.ChoosePrinter(this, printer))
        return;
    TPrintMetrics metrics;
    metrics.TillText = printTillText_;
    TKBLayoutPrint::Print(layout, printer, 0, metrics);
}

void TfmMain::ExportPdf() {
    TfmDoc& doc = RequireDocument();
    const QString fileName = doc.Layout().FileName();
    // A saved layout proposes its own folder and name. Only the last suffix is replaced, so
    // "de.v2.txt" gives "de.v2.pdf"; an unsaved one uses the last folder and the window title.
    const QString proposed =
        fileName.isEmpty()
            ? QDir(manager_.LastDir()).filePath(doc.windowTitle() + QStringLiteral(".pdf"))
            : QFileInfo(fileName).dir().filePath(QFileInfo(fileName).completeBaseName() +
                                                 QStringLiteral(".pdf"));
    const auto choice =
        prompt_.SaveFile(this, tr("Export as PDF"), {tr("PDF document (*.pdf)")}, 1, proposed);
    if (!choice)
        return;
    TPdfPage page;
    page.Paper = paper_;
    page.Orientation = orientation_;
    page.Title = doc.windowTitle();
    page.TillText = printTillText_;
    ExportLayoutPdf(doc.Layout(), page, 0, choice->FileName);
}
