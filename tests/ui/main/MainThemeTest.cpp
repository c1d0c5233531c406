/*
 * Writes a settings file that names a theme, opens the main window on it and judges the result by
 * pixels and palette colours. The dark test goes from the whole window down to single text lines
 * in a key cell, then to the areas that paint their own background. The style belongs to the
 * application, so each test has to put it back.
 */
#include "Contrast.h"
#include "MainFixture.h"
#include "Screenshots.h"
#include "ui/common/Theme.h"
#include "ui/grid/KeyGrid.h"
#include "ui/print/fmuPreview.h"

#include <QFile>
#include <QGraphicsView>
#include <QMdiArea>
#include <QStyle>

// The theme the settings file names is the one the window opens in.
class MainThemeTest : public MainWindowTest {
protected:
    void TearDown() override {
        // The theme outlives the window; without the reset, later tests in the same process would
        // start in the last one used here.
        MainWindowTest::TearDown();
        Theme::Apply(QStringLiteral("system"));
    }

    void CreateMainWithTheme(const QByteArray& theme) {
        // The file has to be written and closed before CreateMain(), since the window takes its
        // theme from it on opening.
        QFile ini(FilePath(QStringLiteral("tastix.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SETTINGS]\nTheme=" + theme + "\n");
        ini.close();
        CreateMain(5); // 128 keys on 4 layers
        main->resize(1280, 900);
        Trigger(TCommand::New);
        Trigger(TCommand::CreateTestLayout);
        Trigger(TCommand::ViewLayout);
    }
};

namespace {

TEST_F(MainThemeTest, DarkThemeIsDarkAndKeyCaptionsStayReadable) {
    CreateMainWithTheme("dark");
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QImage window = main->grab().toImage();
    SaveScreenshot(*main, QStringLiteral("main-dark"));
    EXPECT_LT(MeanBrightness(window), 0.45);

    // A key with codes on the current layer and one on another layer.
    TKeyGrid& grid = Doc()->Grid();
    const QImage cells = grid.grab().toImage();
    const QColor base = grid.palette().color(QPalette::Base);
    EXPECT_LT(base.lightnessF(), 0.3);
    const int h = grid.fontMetrics().boundingRect(QStringLiteral("999")).height();
    const QRect cell = grid.Geometry().CellRect(2, 2);
    // An empty caption would leave only background to measure, so both texts must be there before
    // the contrast is taken.
    ASSERT_FALSE(Key(Layout(), 0, 2, 2)->PressCodes()->GetText().isEmpty());
    ASSERT_FALSE(Key(Layout(), 1, 2, 2)->PressCodes()->GetText().isEmpty());
    // One text line, starting a pixel below the cell's top; the second check moves it down by its
    // own height. With a top of 100 and h of 12 the strips are rows 101 to 112 and 113 to 124.
    const QRect current(cell.topLeft() + QPoint(0, 1), QSize(cell.width(), h));
    EXPECT_GE(TextContrast(cells, current, base), 4.5);
    EXPECT_GE(TextContrast(cells, current.translated(0, h), base), 4.5);

    // The area around the documents, the messages list and the preview's desk around the page
    // follow the palette too.
    EXPECT_LT(main->findChild<QMdiArea*>()->background().color().lightnessF(), 0.3);
    EXPECT_LT(main->MessageWindow().List()->palette().color(QPalette::Base).lightnessF(), 0.3);
    // The runner handed to the preview simply carries out each command and reports success.
    TfmPreview preview(Layout(), prompt, [](const auto& command) {
        command();
        return true;
    });
    preview.resize(900, 700);
    preview.show();
    const auto* desk = preview.findChild<QGraphicsView*>();
    ASSERT_NE(desk, nullptr);
    EXPECT_LT(desk->backgroundBrush().color().lightnessF(), 0.3);
    SaveScreenshot(preview, QStringLiteral("preview-dark"));
}

TEST_F(MainThemeTest, LightThemeIsFusionOnLightColours) {
    CreateMainWithTheme("light");
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    // The dark test demands less than 0.45 and this one more than 0.6, so no picture can pass
    // both.
    EXPECT_GT(MeanBrightness(main->grab().toImage()), 0.6);
    SaveScreenshot(*main, QStringLiteral("main-light"));
}

} // namespace
