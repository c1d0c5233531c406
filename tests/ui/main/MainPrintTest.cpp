/*
 * Checks the print preview, printing and PDF export of the main window by looking at what ends up
 * on the page. Tests open the preview through commands, change scale, paper or orientation in its
 * controls, and let the scripted prompt play the print or save dialog, naming a PDF in the
 * temporary folder as the target. The PDF is then judged by its page size, its rendered pixels and
 * lines, or its text. Paper, orientation and the till text option outlive the preview, so later
 * exports from the same main window follow them.
 */
#include "MainFixture.h"
#include "PdfRaster.h"
#include "Screenshots.h"
#include "print/PrintPage.h"
#include "ui/print/fmuPreview.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Question = TScriptedPrompt::TQuestionType;

// An unreadable file gives an empty array, so a PDF that was not written shows up in the caller's
// check and not here.
QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Silver is 192 in all three channels. The tolerance leaves room for the shading of a thin line
// when the page is rendered: 169 to 215 pass.
bool IsSilver(const QColor& color) {
    return qAbs(color.red() - 192) < 24 && qAbs(color.green() - 192) < 24 &&
           qAbs(color.blue() - 192) < 24;
}

// Silver pixels along a row of the page, left of the drawing area where nothing else goes.
int SilverInMargin(const TPdfRaster& page, const QRect& area, int y) {
    // The walk stops one unit short of the drawing area. With its left edge at 21, x runs from 1
    // to 19.5 in half units, which gives 38 samples.
    int count = 0;
    for (double x = 1; x < area.left() - 1; x += 0.5)
        count += IsSilver(page.Color(x, y)) ? 1 : 0;
    return count;
}

class MainPrintTest : public MainWindowTest {
protected:
    // A document in a view that shows pictures, with the preview open over it.
    TfmPreview* OpenPreview() {
        // The view must change first: in the layout view the Preview command is disabled and
        // Trigger fails. The pointer returned is null if no preview has opened.
        Trigger(TCommand::New);
        Trigger(TCommand::ViewPictures);
        Trigger(TCommand::Preview);
        return main->findChild<TfmPreview*>();
    }

    void EnterScale(TfmPreview& preview, const QString& text) {
        QLineEdit* field = preview.ScaleBox()->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The page as the preview draws it, written to a PDF.
    QByteArray PreviewPage(TfmPreview& preview) {
        const QString fileName = FilePath(QStringLiteral("preview-page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printer.setPageLayout(preview.Printer().pageLayout());
        // Sending the signal by hand makes the preview draw on this PDF printer, which has the
        // preview's page layout, and so yields the page it shows, edge lines included.
        emit preview.PreviewArea()->paintRequested(&printer);
        return ReadFile(fileName);
    }
};

TEST_F(MainPrintTest, PreviewNeedsAViewWithPicturesAndTakesTheMainWindowsPlace) {
    CreateMain();
    EXPECT_FALSE(Action(TCommand::Preview)->isEnabled());
    EXPECT_FALSE(Action(TCommand::Print)->isEnabled());
    EXPECT_FALSE(Action(TCommand::ExportPdf)->isEnabled());
    Trigger(TCommand::New);
    Trigger(TCommand::ViewLayout);
    EXPECT_FALSE(Action(TCommand::Preview)->isEnabled());
    EXPECT_TRUE(Action(TCommand::Print)->isEnabled());
    EXPECT_TRUE(Action(TCommand::ExportPdf)->isEnabled());
    Trigger(TCommand::ViewSimplified);
    EXPECT_TRUE(Action(TCommand::Preview)->isEnabled());
    EXPECT_EQ(Action(TCommand::Preview)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(Action(TCommand::Print)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    main->setGeometry(100, 80, 900, 640);
    Trigger(TCommand::Preview);
    // QPointer turns null when the preview is deleted, which the check after closing relies on; a
    // plain pointer would dangle.
    QPointer<TfmPreview> preview = main->findChild<TfmPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print preview"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(preview->size(), QSize(900, 640));
    EXPECT_EQ(preview->ScaleBox()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(preview->Scale(), 100);
    EXPECT_EQ(preview->ScaleBox()->count(), 11);
    EXPECT_TRUE(preview->BookButton()->isChecked());
    EXPECT_FALSE(preview->AlbumButton()->isChecked());
    ASSERT_GE(preview->PaperBox()->currentIndex(), 0);
    // The default paper depends on the machine, so A4 and Letter are both accepted.
    EXPECT_TRUE(
        QPageSize(QPageSize::A4).isEquivalentTo(preview->Printer().pageLayout().pageSize()) ||
        QPageSize(QPageSize::Letter).isEquivalentTo(preview->Printer().pageLayout().pageSize()));

    preview->resize(700, 500);
    preview->close();
    DeleteClosed();
    EXPECT_FALSE(preview);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(700, 500));
}

TEST_F(MainPrintTest, ScaleFieldTakesWholeNumbersWithinTheZoomRange) {
    CreateMain();
    TfmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);

    struct Case {
        const char* typed;
        const char* shown;
    };
    // The percent sign and spaces around are optional, and numbers out of range move to the
    // nearest limit: 9999 becomes 500, 1 becomes 10.
    for (const Case& c : {Case{"150", "150%"}, Case{"75%", "75%"}, Case{" 250 ", "250%"},
                          Case{"9999", "500%"}, Case{"1", "10%"}}) {
        EnterScale(*preview, QString::fromLatin1(c.typed));
        EXPECT_EQ(preview->ScaleBox()->currentText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(preview->Scale(), QString::fromLatin1(c.shown).chopped(1).toInt()) << c.typed;
    }
    EXPECT_TRUE(prompt.Questions().isEmpty());

    // Choosing an entry of the list.
    preview->ScaleBox()->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it.
    emit preview->ScaleBox()->activated(4);
    EXPECT_EQ(preview->Scale(), 200);

    // Text that is no whole number is refused, and the scale stays.
    for (const char* typed : {"abc", "12.5", "1e3", "%"}) {
        prompt.AnswerButton(QMessageBox::Ok);
        EnterScale(*preview, QString::fromLatin1(typed));
        ASSERT_FALSE(prompt.Questions().isEmpty()) << typed;
        const auto& question = prompt.Questions().last();
        EXPECT_EQ(question.Kind, TPromptKind::Warning);
        EXPECT_EQ(question.Title, QStringLiteral("Tastix"));
        EXPECT_EQ(question.Text, QStringLiteral("Invalid scale value"));
        EXPECT_EQ(preview->Scale(), 200) << typed;
        EXPECT_EQ(preview->ScaleBox()->currentText(), QStringLiteral("200%")) << typed;
    }
    EXPECT_EQ(prompt.Questions().size(), 4);
}

TEST_F(MainPrintTest, PaperAndOrientationRedrawThePage) {
    CreateMain();
    TfmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Counts redraws: a change of paper or orientation must ask for one, not several and not none.
    QSignalSpy drawn(preview->PreviewArea(), &QPrintPreviewWidget::paintRequested);

    const int a5 = preview->PaperBox()->findText(QPageSize::name(QPageSize::A5));
    ASSERT_GE(a5, 0);
    preview->PaperBox()->setCurrentIndex(a5);
    emit preview->PaperBox()->activated(a5);
    EXPECT_EQ(drawn.size(), 1);
    EXPECT_TRUE(
        QPageSize(QPageSize::A5).isEquivalentTo(preview->Printer().pageLayout().pageSize()));

    QTest::mouseClick(preview->AlbumButton(), Qt::LeftButton);
    EXPECT_EQ(drawn.size(), 2);
    EXPECT_EQ(preview->Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(preview->AlbumButton()->isChecked());
    EXPECT_FALSE(preview->BookButton()->isChecked());
    EXPECT_EQ(preview->PaperBox()->currentIndex(), a5);
    EXPECT_EQ(preview->PreviewArea()->pageCount(), 1);

    QTest::mouseClick(preview->BookButton(), Qt::LeftButton);
    EXPECT_EQ(drawn.size(), 3);
    EXPECT_EQ(preview->Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

// The preview marks the drawing area's edges across the whole paper; the printout does not.
TEST_F(MainPrintTest, PreviewMarksTheDrawingAreaThatThePrintoutLeavesUnmarked) {
    CreateMain();
    TfmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const QRect area = PrintArea(preview->Printer().pageLayout());
    ASSERT_GT(area.left(), 20);
    // The raster covers the top left corner of the page, reaching 20 units into the drawing area
    // so that both edge lines and the start of the keys are in it.
    const QRect corner(0, 0, area.left() + 20, area.top() + 20);

    const TPdfRaster previewPage(PreviewPage(*preview), corner);
    ASSERT_FALSE(previewPage.IsEmpty());
    EXPECT_GT(SilverInMargin(previewPage, area, area.top()), 10);
    // Ten units lower the margin holds no silver, so the hit above is a thin line and not a grey
    // background.
    EXPECT_EQ(SilverInMargin(previewPage, area, area.top() + 10), 0);
    int silverAbove = 0;
    // Looks for the vertical edge line above the drawing area. A row counts once if one of seven
    // samples around the edge is silver, because the line need not fall on a sample point.
    for (double y = 1; y < area.top() - 1; y += 0.5) {
        bool silver = false;
        for (double x = area.left() - 1.5; x <= area.left() + 1.5; x += 0.5)
            silver = silver || IsSilver(previewPage.Color(x, y));
        silverAbove += silver ? 1 : 0;
    }
    EXPECT_GT(silverAbove, 10);

    const QString printed = FilePath(QStringLiteral("printed.pdf"));
    prompt.AnswerPrint(printed);
    QAction* print = nullptr;
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Print..."))
            print = action;
    }
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    print->trigger();
    ASSERT_TRUE(QFile::exists(printed));
    const TPdfRaster printedPage(ReadFile(printed), corner);
    ASSERT_FALSE(printedPage.IsEmpty());
    EXPECT_EQ(SilverInMargin(printedPage, area, area.top()), 0);
    // The key matrix starts at the same place on both.
    EXPECT_EQ(printedPage.LinesAcrossRow(area.top() + 10),
              previewPage.LinesAcrossRow(area.top() + 10));
    ASSERT_FALSE(printedPage.LinesAcrossRow(area.top() + 10).empty());
    // Two units inside the area are the 0.2 mm by which the first cell is inset, so a unit here is
    // a tenth of a millimetre.
    EXPECT_NEAR(printedPage.LinesAcrossRow(area.top() + 10).front(), area.left() + 2, 1);
}

TEST_F(MainPrintTest, PrintFromThePreviewUsesItsPaperAndOrientation) {
    CreateMain();
    TfmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const int a5 = preview->PaperBox()->findText(QPageSize::name(QPageSize::A5));
    // The handler takes the paper from the index in the signal; the box itself has not been
    // changed.
    emit preview->PaperBox()->activated(a5);
    preview->SetOrientation(QPageLayout::Landscape);

    // No file plays a cancelled print dialog. Both calls ask, but only the second writes a file.
    prompt.AnswerPrint(std::nullopt);
    preview->Print();
    const QString printed = FilePath(QStringLiteral("a5.pdf"));
    prompt.AnswerPrint(printed);
    preview->Print();

    ASSERT_EQ(prompt.Questions().size(), 2);
    EXPECT_EQ(prompt.Questions().first().Type, Question::Print);
    const QSizeF points = TPdfRaster::PageSizeInPoints(ReadFile(printed));
    // A5 is 148 x 210 mm. Lying on its side it is 210 / 25.4 x 72 = 595.3 points wide and 148 /
    // 25.4 x 72 = 419.5 points high.
    EXPECT_NEAR(points.width(), 595.3, 1);
    EXPECT_NEAR(points.height(), 419.5, 1);
}

TEST_F(MainPrintTest, PrintCommandPrintsOnlyWhenTheDialogIsConfirmed) {
    CreateMain();
    Trigger(TCommand::New);
    Trigger(TCommand::ViewLayout); // printed whatever the view

    prompt.AnswerPrint(std::nullopt);
    Trigger(TCommand::Print);
    const QString printed = FilePath(QStringLiteral("printed.pdf"));
    prompt.AnswerPrint(printed);
    Trigger(TCommand::Print);

    EXPECT_EQ(prompt.Questions().size(), 2);
    const QByteArray pdf = ReadFile(printed);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The first key cell: its left edge 0.2 mm inside the drawing area.
    const TPdfRaster page(pdf, QRect(0, 0, 400, 400));
    const std::vector<double> lines = page.LinesAcrossRow(120);
    ASSERT_GE(lines.size(), 2u);
    // The first two lines are the left and right edge of the first cell, 127 units or 12.7 mm
    // apart.
    EXPECT_NEAR(lines[1] - lines[0], 127, 1);
}

TEST_F(MainPrintTest, ExportAsPdfAsksForTheFileAndWritesTheLayout) {
    CreateMain();
    Trigger(TCommand::New);

    prompt.AnswerSaveFile(std::nullopt);
    Trigger(TCommand::ExportPdf);
    ASSERT_EQ(prompt.Questions().size(), 1);
    const auto& question = prompt.Questions().first();
    EXPECT_EQ(question.Type, Question::SaveFile);
    EXPECT_EQ(question.Title, QStringLiteral("Export as PDF"));
    EXPECT_EQ(question.Filters, QStringList{QStringLiteral("PDF document (*.pdf)")});
    EXPECT_EQ(QFileInfo(question.FileName).fileName(), QStringLiteral("Layout 1.pdf"));

    const QString exported = FilePath(QStringLiteral("layout.pdf"));
    prompt.AnswerSaveFile(TFileChoice{exported, 1});
    Trigger(TCommand::ExportPdf);
    EXPECT_TRUE(ReadFile(exported).startsWith("%PDF"));

    // A folder that does not exist: the error is shown and nothing is written.
    const QString nowhere = FilePath(QStringLiteral("missing/layout.pdf"));
    prompt.AnswerSaveFile(TFileChoice{nowhere, 1});
    Trigger(TCommand::ExportPdf);
    EXPECT_FALSE(QFile::exists(nowhere));
    // The cancelled dialog, the one for the good file, the one for the missing folder and the
    // error it leads to.
    ASSERT_EQ(prompt.Questions().size(), 4);
    EXPECT_EQ(prompt.Questions().last().Type, Question::Error);
}

TEST_F(MainPrintTest, PreviewScreenshot) {
    // This test makes pictures to look at and is skipped unless the variable names a folder for
    // them.
    if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
    CreateMain(5); // 128 keys on 4 layers
    main->resize(1280, 900);
    Trigger(TCommand::New);
    Trigger(TCommand::CreateTestLayout);
    Key(Layout(), 0, 1, 1)->Picture()->SetText(QStringLiteral("Cash"));
    Key(Layout(), 0, 2, 1)->Picture()->SetText(QStringLiteral("Sub total"));
    // The colour has blue in its highest byte: 80 blue, FF green and FF red.
    Key(Layout(), 0, 2, 1)->Picture()->SetBackgroundColor(0x80FFFF); // light yellow
    Key(Layout(), 0, 3, 2)->Picture()->SetText(QStringLiteral("Enter"));
    Layout().SetSelection({3, 2, 4, 3});
    Trigger(TCommand::Group);
    Trigger(TCommand::Preview);
    TfmPreview* preview = main->findChild<TfmPreview*>();
    ASSERT_NE(preview, nullptr);
    SaveScreenshot(*preview, QStringLiteral("preview"));
    EnterScale(*preview, QStringLiteral("200"));
    preview->SetOrientation(QPageLayout::Landscape);
    SaveScreenshot(*preview, QStringLiteral("preview-200-album"));
}

} // namespace

TEST_F(MainPrintTest, ExportAsPdfUsesThePaperAndOrientationOfThePreview) {
    CreateMain();
    TfmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    emit preview->PaperBox()->activated(
        preview->PaperBox()->findText(QPageSize::name(QPageSize::A5)));
    preview->SetOrientation(QPageLayout::Landscape);
    preview->close();
    // Runs the deferred deletion of the old preview, so that findChild in the next OpenPreview
    // cannot return it.
    DeleteClosed();

    const QString exported = FilePath(QStringLiteral("a5.pdf"));
    prompt.AnswerSaveFile(TFileChoice{exported, 1});
    Trigger(TCommand::ExportPdf);
    const QSizeF points = TPdfRaster::PageSizeInPoints(ReadFile(exported));
    EXPECT_NEAR(points.width(), 595.3, 1);
    EXPECT_NEAR(points.height(), 419.5, 1);

    // The next preview starts with them too.
    preview = OpenPreview();
    // OpenPreview also makes another layout, so the choice outlives both the preview and the
    // document it was made for.
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PaperBox()->currentText(), QPageSize::name(QPageSize::A5));
    EXPECT_TRUE(preview->AlbumButton()->isChecked());
    preview->close();
}

namespace {

// Runs pdftotext, which writes to standard output when the output name is a hyphen. The result is
// empty if the program cannot run.
QString PdfText(const QString& fileName) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(MainPrintTest, ThePreviewsTillTextOptionPutsWhatTheKeysTypeUnderTheirCaptions) {
    CreateMain();
    Trigger(TCommand::New);
    TKey& key = *Key(Layout(), 0, 1, 1);
    key.SetKeyType(ktMacros);
    // Plus presses a key and minus releases it. Shift is held for the first T only, so the keys
    // type Total and end with Enter.
    key.PressCodes()->SetText(
        QStringLiteral("+LShift +T -T -LShift +O -O +T -T +A -A +L -L +ENTER -ENTER"));
    const QString plain = FilePath(QStringLiteral("plain.pdf"));
    prompt.AnswerSaveFile(TFileChoice{plain, 1});
    Trigger(TCommand::ExportPdf);
    EXPECT_FALSE(PdfText(plain).contains(QStringLiteral("Total")));

    Trigger(TCommand::ViewPictures);
    Trigger(TCommand::Preview);
    TfmPreview* preview = main->findChild<TfmPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->TillTextAction()->isChecked());
    // The option is switched on in the preview and must still hold for an export after the preview
    // has closed.
    preview->TillTextAction()->trigger();
    preview->close();
    DeleteClosed();

    const QString withText = FilePath(QStringLiteral("till.pdf"));
    prompt.AnswerSaveFile(TFileChoice{withText, 1});
    Trigger(TCommand::ExportPdf);
    const QString text = PdfText(withText);
    EXPECT_TRUE(text.contains(QStringLiteral("Total"))) << text.toStdString();
    // The same five keys typed with a Russian keyboard layout.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Ещефд"))) << text.toStdString();
}
