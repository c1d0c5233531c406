/*
 * Tests the picture dialog by clicking its real buttons while a script answers the file, colour
 * and font dialogs. Images travel from a file into the selected key, into the preview, back out to
 * a file and through a saved layout, and are compared at each stop. Other tests check what several
 * selected keys show together and which keys a change reaches. Each answer is queued before its
 * click, and the teardown fails a test that leaves script mistakes or errors behind.
 */
#include "DataManager.h"
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "model/KeyPicture.h"
#include "ui/common/QtValues.h"
#include "ui/editors/PictureFile.h"
#include "ui/editors/PicturePreview.h"
#include "ui/editors/fmuPicture.h"
#include "ui/grid/KeyImageCache.h"
#include "ui_PictureDialog.h"

#include <QFile>
#include <QPainter>
#include <QTest>

namespace {

// The smallest GIF: one white pixel (Qt reads GIF but cannot write it).
const QByteArray OnePixelGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// A blue rectangle covers x 4 to 11 and y 3 to 8 on a red or, with `alpha`, fully transparent
// ground. Pixel (6, 5) is therefore blue and (0, 0) is ground, which the PNG check relies on.
QImage TestImage(bool alpha = false) {
    QImage image(16, 12, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(0, 0, 0, 0) : QColor(200, 30, 30));
    QPainter painter(&image);
    painter.fillRect(4, 3, 8, 6, QColor(20, 90, 200));
    return image;
}

// Returns the path so that a file can be written in the middle of an initialiser.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The format is named outright, so the content does not depend on the suffix of the path.
QString WriteImage(const QString& path, const char* format, bool alpha = false) {
    TestImage(alpha).save(path, format);
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// The picture dialog on a new layout of the shipped 64-key model, key (1,1) selected.
class PictureDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = data.Manager().CreateLayout();
        layout->SetSelection({1, 1, 1, 1});
        dialog.SetLayout(layout);
        dialog.show();
    }
    void TearDown() override {
        // A test that expects an error message has to clear script.Errors itself, or it fails
        // here.
        EXPECT_TRUE(script.AllMistakes().isEmpty())
            << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(script.Errors.isEmpty()) << script.Errors.join(QLatin1Char('\n')).toStdString();
    }
    // Reads the first layer directly from the layout, so the checks do not depend on what the
    // dialog shows.
    TKeyPicture& picture(int col, int row) {
        return *layout->Layers()->Items(0)->KeyByPos(col, row)->Picture();
    }
    // The layout saved as XML and opened again.
    TKBLayout& Reopened() {
        const QString file = data.FilePath(QStringLiteral("pictures.xml"));
        data.Manager().SaveLayout(*layout, TDataManager::XmlFormat, file);
        // The file is opened into a second layout, so the original stays available for comparison.
        TKBLayout* reopened = data.Manager().CreateLayout();
        data.Manager().OpenLayout(*reopened, TDataManager::XmlFormat, file);
        return *reopened;
    }

    // Members are destroyed in reverse order: the dialog goes first, while the script's services
    // and the layout's manager still exist.
    TDataManager data;
    TKBLayout* layout = nullptr;
    TEditorScript script;
    TfmPicture dialog{script.Services()};
};

TEST_F(PictureDialogTest, EachImageKindIsStoredInItsClassAndReadBackUnchanged) {
    const struct {
        QString File;
        QString ClassName;
        QString Kind;
        // True where the key must hold the file's bytes unchanged. The PNG is converted to a
        // bitmap, so its bytes cannot match.
        bool KeepsBytes;
    } cases[] = {
        {WriteImage(data.FilePath(QStringLiteral("a.bmp")), "BMP"), QStringLiteral("TBitmap"),
         QStringLiteral("bmp"), true},
        {WriteImage(data.FilePath(QStringLiteral("b.jpg")), "JPEG"), QStringLiteral("TJPEGImage"),
         QStringLiteral("jpg"), true},
        {WriteFile(data.FilePath(QStringLiteral("c.gif")), OnePixelGif),
         QStringLiteral("TJvGIFImage"), QStringLiteral("gif"), true},
        {WriteImage(data.FilePath(QStringLiteral("d.ico")), "ICO"), QStringLiteral("TIcon"),
         QStringLiteral("ico"), true},
        {WriteImage(data.FilePath(QStringLiteral("e.png")), "PNG", true), QStringLiteral("TBitmap"),
         QStringLiteral("bmp"), false},
    };
    for (int i = 0; i < 5; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.File.toStdString());
        // Case i goes to key (i + 1, 1), so all five images stay on the layout for the checks
        // after the loop.
        layout->SetSelection({i + 1, 1, i + 1, 1});
        script.Prompt.AnswerOpenFile(TFileChoice{c.File, 1});
        dialog.Form().loadButton->click();
        const TPicture& loaded = picture(i + 1, 1).Picture();
        EXPECT_EQ(loaded.ClassName, c.ClassName);
        EXPECT_FALSE(TKeyImageCache::Decode(loaded).isNull());
        EXPECT_EQ(PictureFile::Kind(loaded), c.Kind);
        if (c.KeepsBytes) {
            EXPECT_EQ(PictureFile::FileData(loaded), ReadFile(c.File));
        }
        // The preview follows the key's new picture without a change of selection.
        EXPECT_FALSE(dialog.Preview().Picture().IsEmpty());

        // Save offers the image's own kind and writes the file it came from.
        const QString saved = data.FilePath(QStringLiteral("saved%1").arg(i));
        // The answer has no suffix, so the dialog must add it: for the GIF, case 2, the name
        // "saved2" becomes "saved2.gif".
        script.Prompt.AnswerSaveFile(TFileChoice{saved, 1});
        dialog.Form().saveButton->click();
        const auto& question = script.Prompt.Questions().last();
        EXPECT_TRUE(question.Filters.first().endsWith(QStringLiteral("(*.%1)").arg(c.Kind)));
        EXPECT_EQ(ReadFile(saved + QLatin1Char('.') + c.Kind), PictureFile::FileData(loaded));
    }
    // A PNG with transparency becomes a bitmap whose transparent parts are white.
    const QImage png = TKeyImageCache::Decode(picture(5, 1).Picture());
    EXPECT_EQ(QColor(png.pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(png.pixel(6, 5)), QColor(20, 90, 200));

    // The class and the raw data must both survive the XML file, not merely an image that looks
    // alike.
    TKBLayout& reopened = Reopened();
    for (int col = 1; col <= 5; ++col) {
        const TPicture& before = picture(col, 1).Picture();
        const TPicture& after = reopened.Layers()->Items(0)->KeyByPos(col, 1)->Picture()->Picture();
        EXPECT_EQ(after.ClassName, before.ClassName);
        EXPECT_EQ(after.Data, before.Data);
    }
}

TEST_F(PictureDialogTest, NotAnImageIsRefused) {
    // The suffix promises a bitmap but the content is plain text, so the refusal must come from
    // reading the content.
    script.Prompt.AnswerOpenFile(
        TFileChoice{WriteFile(data.FilePath(QStringLiteral("x.bmp")), "not a picture"), 1});
    dialog.Form().loadButton->click();
    EXPECT_EQ(script.Errors, QStringList{QStringLiteral("Unknown picture file format")});
    EXPECT_FALSE(picture(1, 1).HasPicture());
    // The error was expected; left in the list it would fail the teardown.
    script.Errors.clear();
}

TEST_F(PictureDialogTest, ThreeKeysWithDifferentBackgroundsShowWhite) {
    picture(1, 1).SetBackgroundColor(0x0000FF);
    picture(2, 1).SetBackgroundColor(0x00FF00);
    picture(3, 1).SetBackgroundColor(0xFF0000);
    // The selection now spans three keys whose colours have nothing in common, which the dialog
    // shows as white.
    layout->SetSelection({1, 1, 3, 1});
    EXPECT_EQ(dialog.Preview().Background(), QColor(Qt::white));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture: Buttons (1,1)-(3,1)"));

    script.Prompt.AnswerColor(QColor(10, 20, 30));
    dialog.Form().backgroundButton->click();
    // The colour dialog starts from the colour shown, white, and not from that of one of the keys.
    EXPECT_EQ(script.Prompt.Questions().last().Color, QColor(Qt::white));
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(picture(col, 1).BackgroundColor(), ToColorValue(QColor(10, 20, 30)));
    EXPECT_EQ(dialog.Preview().Background(), QColor(10, 20, 30));
}

TEST_F(PictureDialogTest, TextFontAndOrientationGoToEverySelectedKey) {
    picture(1, 1).SetText(QStringLiteral("A"));
    picture(2, 1).SetText(QStringLiteral("B"));
    layout->SetSelection({1, 1, 2, 1});
    // The two texts differ, so the field is empty, and that emptiness must not be written back by
    // other buttons.
    EXPECT_EQ(dialog.Form().textEdit->text(), QString());
    layout->ClearModified();
    dialog.Form().verticalButton->click(); // an unedited text stays as it is
    EXPECT_EQ(picture(1, 1).Text(), QStringLiteral("A"));
    EXPECT_EQ(picture(2, 1).TextOrientation(), 1);

    // Typing into the field is enough to write the text to both keys; no button or loss of focus
    // is needed.
    QTest::keyClicks(dialog.Form().textEdit, QStringLiteral("Cash"));
    EXPECT_EQ(picture(1, 1).Text(), QStringLiteral("Cash"));
    EXPECT_EQ(picture(2, 1).Text(), QStringLiteral("Cash"));
    EXPECT_EQ(dialog.Form().textEdit->text(), QStringLiteral("Cash"));
    EXPECT_EQ(dialog.Preview().Text(), QStringLiteral("Cash"));

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(14);
    font.setBold(true);
    script.Prompt.AnswerFont(font);
    dialog.Form().fontButton->click();
    EXPECT_EQ(picture(2, 1).Font().Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(picture(2, 1).Font().Size(), 14);
    // Style is a set of bits, so only the bold bit is tested.
    EXPECT_TRUE(picture(1, 1).Font().Style & fsBold);
    // The flag was cleared before the first click, so it was set by the changes made through the
    // dialog.
    EXPECT_TRUE(layout->Modified());
}

TEST_F(PictureDialogTest, ClearAndThePictureViewCommands) {
    const TPicture image = BitmapPicture(TestImage());
    layout->SetSelection({1, 1, 2, 2});
    // Sets the image on the four keys from (1,1) to (2,2) through the editor, without a file
    // dialog.
    dialog.Editor().SetPicture(image);
    layout->SetSelection({2, 2, 2, 2});
    EXPECT_EQ(dialog.Preview().Picture(), image);

    // "Save picture..." saves the selection's top-left key's picture.
    const QString saved = data.FilePath(QStringLiteral("top-left.bmp"));
    script.Prompt.AnswerSaveFile(TFileChoice{saved, 1});
    dialog.SaveSelectedPicture();
    EXPECT_EQ(ReadFile(saved), PictureFile::FileData(image));

    // Only the upper two of the four keys are selected, so (2,2) has to keep its picture.
    layout->SetSelection({1, 1, 2, 1});
    dialog.Form().clearButton->click();
    EXPECT_FALSE(picture(1, 1).HasPicture());
    EXPECT_FALSE(picture(2, 1).HasPicture());
    EXPECT_TRUE(picture(2, 2).HasPicture());

    // Without a document there is nothing to clear: the dialog is off.
    dialog.SetLayout(nullptr);
    EXPECT_TRUE(dialog.Preview().Picture().IsEmpty());
    EXPECT_FALSE(dialog.isEnabled());
    // A click on a button of a disabled dialog does nothing in Qt, so no error can come up.
    dialog.Form().clearButton->click();
    EXPECT_TRUE(script.Errors.isEmpty());
}
