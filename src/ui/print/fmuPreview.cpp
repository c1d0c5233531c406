/*
 * Shows a layout as printed pages, with a toolbar for scale, paper and orientation, and sends it
 * to the printer. The single printer_ holds the page settings that the preview, the toolbar and
 * the printing share. A change of paper or orientation is written there first, then the margins
 * are set again and Redraw makes the preview widget emit paintRequested, which DrawPage answers.
 * The scale belongs to the preview widget alone and does not affect the print.
 */
#include "ui/print/fmuPreview.h"

#include "print/KBLayoutPrint.h"
#include "print/PrintPage.h"
#include "print/ScaleText.h"
#include "support/Error.h"
#include "ui/common/AppTitle.h"
#include "ui/common/Prompt.h"
#include "ui/print/PaperChoices.h"
#include "ui/print/PrinterSetup.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <exception>

namespace {

// The drawing area's edges, each across the whole paper, in the thinnest dotted pen.
void DrawAreaEdges(QPainter& painter, const QRect& area, const QSizeF& paperUnits) {
    // Saved and restored, so that the dotted pen does not carry over into the drawing of the next
    // page.
    painter.save();
    QPen pen(QColor(192, 192, 192));
    // Width 0 is a cosmetic pen: it stays one pixel wide at any zoom.
    pen.setWidth(0);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // Left plus width, because QRect::right() is one less: left 10 and width 100 give 110 here,
    // but right() gives 109.
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    painter.drawLine(QLineF(0, area.top(), paperUnits.width(), area.top()));
    painter.drawLine(QLineF(0, bottom, paperUnits.width(), bottom));
    painter.drawLine(QLineF(area.left(), 0, area.left(), paperUnits.height()));
    painter.drawLine(QLineF(right, 0, right, paperUnits.height()));
    painter.restore();
}

QLabel* ToolLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(8, 0, 4, 0);
    return label;
}

} // namespace

TfmPreview::TfmPreview(const TKBLayout& layout, IPrompt& prompt, TCommandRunner runner,
                       QWidget* parent)
    : QMainWindow(parent), layout_(layout), prompt_(prompt), runner_(std::move(runner)),
      printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("fmPreview"));
    setWindowTitle(tr("Print preview"));
    SetPrintMargins(printer_);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The pages scroll in a view inside the preview widget: that view takes the focus.
    for (QGraphicsView* pages : preview_->findChildren<QGraphicsView*>())
        pages->setAccessibleName(tr("Pages"));
    preview_->setZoomFactor(DefaultScale / 100.0);
    setCentralWidget(preview_);
    FollowPalette();
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &TfmPreview::DrawPage);
    // The widget changes its zoom itself too (fitting modes); the field follows.
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &TfmPreview::ShowScale);

    // Creates the controls that the two calls below fill. ShowScale is already connected to
    // previewChanged and uses scale_, so nothing that makes the preview emit it may be put before
    // this call.
    CreateToolbar();
    ShowPrinterChoices();
    ShowScale();
}

void TfmPreview::CreateToolbar() {
    QToolBar* bar = addToolBar(tr("Preview"));
    bar->setObjectName(QStringLiteral("PreviewBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QAction* print =
        bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")), tr("Print..."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [this] { runner_([this] { Print(); }); });
    bar->addSeparator();

    bar->addWidget(ToolLabel(tr("Scale:"), bar));
    scale_ = new QComboBox(bar);
    scale_->setEditable(true);
    // A typed scale is applied but not added to the choices.
    scale_->setInsertPolicy(QComboBox::NoInsert);
    scale_->addItems(ScaleChoices());
    scale_->setMinimumContentsLength(5);
    scale_->setToolTip(tr("Scale"));
    scale_->setAccessibleName(scale_->toolTip());
    bar->addWidget(scale_);
    // The activated signal comes only from the user's choice, so text set by ShowScale does not
    // come back here as a new scale.
    connect(scale_, &QComboBox::activated, this,
            [this](int index) { ApplyScaleText(scale_->itemText(index)); });
    connect(scale_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ApplyScaleText(scale_->currentText()); });

    bar->addWidget(ToolLabel(tr("Paper size:"), bar));
    paper_ = new QComboBox(bar);
    paper_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    paper_->setToolTip(tr("Paper size"));
    paper_->setAccessibleName(paper_->toolTip());
    bar->addWidget(paper_);
    connect(paper_, &QComboBox::activated, this,
            [this](int index) { runner_([this, index] { SelectPaper(index); }); });

    bar->addWidget(ToolLabel(tr("Paper orientation:"), bar));
    book_ = new QRadioButton(tr("Portrait"), bar);
    album_ = new QRadioButton(tr("Landscape"), bar);
    auto* orientation = new QButtonGroup(bar);
    orientation->addButton(book_);
    orientation->addButton(album_);
    bar->addWidget(book_);
    bar->addWidget(album_);
    // Connected to clicked, not toggled: ShowPrinterChoices checks these buttons from code, and
    // that must not start another SetOrientation.
    connect(book_, &QRadioButton::clicked, this,
            [this] { runner_([this] { SetOrientation(QPageLayout::Portrait); }); });
    connect(album_, &QRadioButton::clicked, this,
            [this] { runner_([this] { SetOrientation(QPageLayout::Landscape); }); });
    bar->addSeparator();

    tillText_ = bar->addAction(tr("Till text"));
    tillText_->setCheckable(true);
    tillText_->setToolTip(tr("Under each caption, what the key types at the till"));
    // With toggled, a call of SetTillText redraws the pages too.
    connect(tillText_, &QAction::toggled, this, &TfmPreview::Redraw);
    bar->addSeparator();

    QAction* close = bar->addAction(QIcon::fromTheme(QStringLiteral("window-close")), tr("Close"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void TfmPreview::FollowPalette() {
    // The preview paints the desk around the pages a fixed grey; the pages stay paper white.
    if (auto* desk = preview_->findChild<QGraphicsView*>())
        desk->setBackgroundBrush(palette().color(QPalette::Dark));
}

void TfmPreview::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TfmPreview::FillPaperList() {
    // papers_ and the rows of the box are filled in the same order, since SelectPaper uses the row
    // number as an index into papers_.
    papers_ = PaperChoices(printer_);
    const QSignalBlocker blocker(paper_);
    paper_->clear();
    for (const QPageSize& paper : papers_)
        paper_->addItem(paper.name());
    // A current paper that is not in the list gives -1, and the box then shows no choice.
    paper_->setCurrentIndex(static_cast<int>(CurrentPaperIndex(papers_, printer_)));
}

void TfmPreview::ShowPrinterChoices() {
    FillPaperList();
    const bool portrait = printer_.pageLayout().orientation() == QPageLayout::Portrait;
    book_->setChecked(portrait);
    album_->setChecked(!portrait);
}

int TfmPreview::Scale() const {
    // Rounded because the factor is a fraction: 0.57 * 100 comes out just below 57, and cutting it
    // off would show 56.
    return qRound(preview_->zoomFactor() * 100);
}

void TfmPreview::ShowScale() {
    scale_->setEditText(ScaleText(Scale()));
}

void TfmPreview::ApplyScaleText(const QString& text) {
    int percent = 0;
    try {
        percent = ParseScaleText(text, MinimumScale, MaximumScale);
    } catch (const EError& error) {
        prompt_.Ask(this, TPromptKind::Warning, AppTitle(), error.Message(), QMessageBox::Ok,
                    QMessageBox::Ok, QMessageBox::Ok);
        // The zoom has not been changed yet, so this replaces the rejected text with the scale in
        // force.
        ShowScale();
        return;
    }
    // The widget takes a factor: 150 percent becomes 1.5.
    preview_->setZoomFactor(percent / 100.0);
    ShowScale();
}

void TfmPreview::SelectPaper(int index) {
    // Covers -1, which the box uses for no choice, and an index beyond the present list.
    if (index < 0 || index >= papers_.size())
        return;
    paper_->setCurrentIndex(index);
    printer_.setPageSize(papers_.at(index));
    // The margins depend on the paper, so they follow the new size and come before the redraw.
    SetPrintMargins(printer_);
    Redraw();
}

void TfmPreview::SetPaper(const QPageSize& paper, QPageLayout::Orientation orientation) {
    for (qsizetype i = 0; i < papers_.size(); ++i) {
        // Takes the printer's own entry of the same size. If none matches, the paper stays as it
        // is and only the orientation changes.
        if (papers_.at(i).isEquivalentTo(paper))
            printer_.setPageSize(papers_.at(i));
    }
    // Also sets the margins, refreshes the toolbar and redraws, which covers the new paper as
    // well.
    SetOrientation(orientation);
}

void TfmPreview::SetOrientation(QPageLayout::Orientation orientation) {
    printer_.setPageOrientation(orientation);
    SetPrintMargins(printer_);
    // Reads the choices back from the printer, so the toolbar shows what the printer accepted and
    // not what was asked for.
    ShowPrinterChoices();
    Redraw();
}

void TfmPreview::Redraw() {
    preview_->updatePreview();
}

void TfmPreview::Print() {
    const bool confirmed = prompt_.ChoosePrinter(this, printer_);
    // The dialog may have changed the printer, its paper or the orientation.
    ShowPrinterChoices();
    Redraw();
    if (confirmed) {
        TPrintMetrics metrics;
        // The same setting that DrawPage uses, so the sheet carries the till text just as the
        // preview shows it; the dotted edges are not drawn by this path.
        metrics.TillText = TillText();
        TKBLayoutPrint::Print(layout_, printer_, 0, metrics);
    }
}

bool TfmPreview::TillText() const {
    return tillText_->isChecked();
}

void TfmPreview::SetTillText(bool on) {
    tillText_->setChecked(on);
}

// The page as the preview stores it: the layout, then the edges of its drawing area. When the
// drawing fails, the page keeps what was drawn and the error is shown once it has ended.
void TfmPreview::DrawPage(QPrinter* printer) {
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect area = SetUpPrintPage(painter, *printer);
    // The whole paper in millimetres; multiplied by PrintUnitsPerMm below, it is in the same units
    // as the drawing area.
    const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    std::exception_ptr error;
    try {
        TPrintMetrics metrics;
        metrics.TillText = TillText();
        const int pages = TKBLayoutPrint::PageCount(layout_, area, metrics);
        for (int page = 0; page < pages; ++page) {
            // The first page is already open when painting begins, so three pages need two calls
            // and no blank page follows the last.
            if (page > 0)
                printer->newPage();
            TKBLayoutPrint::DrawPage(layout_, painter, area, page, 0, metrics);
            DrawAreaEdges(painter, area, paper * PrintUnitsPerMm);
        }
    } catch (...) {
        // Held back so that the exception does not pass through the Qt code that emitted
        // paintRequested, and so that the painter can be ended first.
        error = std::current_exception();
        DrawAreaEdges(painter, area, paper * PrintUnitsPerMm);
    }
    painter.end();
    // Rethrown inside runner_, like a failure of any other command here. The lambda holds its own
    // copy of the pointer, which keeps the exception alive for it.
    if (error)
        runner_([error] { std::rethrow_exception(error); });
}

void TfmPreview::closeEvent(QCloseEvent* event) {
    // Sent for every way of closing, be it the toolbar, Escape or the window frame, and before the
    // event is accepted.
    emit Closing();
    event->accept();
}
