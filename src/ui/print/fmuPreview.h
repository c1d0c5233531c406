#pragma once

#include "ui/common/CommandRunner.h"

#include <QList>
#include <QMainWindow>
#include <QPageSize>
#include <QPrinter>

class IPrompt;
class QAction;
class QComboBox;
class QPainter;
class QPrintPreviewWidget;
class QRadioButton;
class TKBLayout;

// "Print preview": the layout's page as it will print, with the paper, its orientation and
// the zoom to choose before printing. Dotted lines across the paper mark the edges of the
// drawing area. The window reads the layout whenever it draws the page.
class TfmPreview : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int MinimumScale = 10;
    static constexpr int MaximumScale = 500;

    TfmPreview(const TKBLayout& layout, IPrompt& prompt, TCommandRunner runner,
               QWidget* parent = nullptr);

    // The zoom in per cent, as the preview shows the page (100: true size on screen).
    int Scale() const;
    // Takes a scale as typed or chosen ("150", "150%"); a text that is no whole number is
    // refused with a warning and changes nothing.
    void ApplyScaleText(const QString& text);
    void SelectPaper(int index);
    void SetOrientation(QPageLayout::Orientation orientation);
    // Starts with this paper (when the printer offers it) and orientation.
    void SetPaper(const QPageSize& paper, QPageLayout::Orientation orientation);
    // The system print dialog and, when confirmed, the page on the chosen printer.
    void Print();
    // Whether each cap shows what the till receives under its caption.
    bool TillText() const;
    void SetTillText(bool on);
    QAction* TillTextAction() const { return tillText_; }

    const QPrinter& Printer() const { return printer_; }
    QComboBox* ScaleBox() const { return scale_; }
    QComboBox* PaperBox() const { return paper_; }
    QRadioButton* BookButton() const { return book_; }
    QRadioButton* AlbumButton() const { return album_; }
    QPrintPreviewWidget* PreviewArea() const { return preview_; }

signals:
    // The window is about to close; its geometry and state are still its own.
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateToolbar();
    void FollowPalette();
    void FillPaperList();
    void ShowPrinterChoices();
    void ShowScale();
    void Redraw();
    void DrawPage(QPrinter* printer);

    const TKBLayout& layout_;
    IPrompt& prompt_;
    TCommandRunner runner_;
    QPrinter printer_;
    QList<QPageSize> papers_;
    QPrintPreviewWidget* preview_ = nullptr;
    QComboBox* scale_ = nullptr;
    QComboBox* paper_ = nullptr;
    QRadioButton* book_ = nullptr;
    QRadioButton* album_ = nullptr;
    QAction* tillText_ = nullptr;
};
