/*
 * Opens a window on a four-layer keyboard, fills it with the test layout and saves a picture at
 * each stop: successive views, a layout check, the about box. The stops share one document, so
 * each picture also shows what the earlier commands left behind.
 */
#include "MainFixture.h"
#include "Screenshots.h"
#include "ui/main/fmuAbout.h"

// Pictures of the main window for people to look at; they check nothing themselves.
class MainScreenshotTest : public MainWindowTest {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but googletest still calls TearDown,
        // here without the base SetUp having run.
        if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
            GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
        MainWindowTest::SetUp();
    }
};

namespace {

TEST_F(MainScreenshotTest, MainWindowViewsAndChecks) {
    CreateMain(5); // 128 keys on 4 layers
    main->resize(1280, 900);
    Trigger(TCommand::New);
    Trigger(TCommand::CreateTestLayout);
    // Columns 3 to 4 by rows 2 to 3, four cells, become one group; the selection then moves away
    // so that it does not cover the group in the picture.
    Layout().SetSelection({3, 2, 4, 3});
    Trigger(TCommand::Group);
    Layout().SetSelection({6, 4, 6, 4});
    SaveScreenshot(*main, QStringLiteral("main-simplified"));
    Trigger(TCommand::ViewLayout);
    SaveScreenshot(*main, QStringLiteral("main-text"));
    Trigger(TCommand::ViewPictures);
    SaveScreenshot(*main, QStringLiteral("main-pictures"));

    Trigger(TCommand::ViewLayout);
    Key(Layout(), 0, 2, 2)->PressCodes()->SetText(QStringLiteral("+LShift +A"));
    Key(Layout(), 1, 5, 5)->PressCodes()->SetText(QStringLiteral("-B +B"));
    Trigger(TCommand::CheckLayout);
    SaveScreenshot(*main, QStringLiteral("main-checked"));

    // The box lives on the stack though the window is its parent: it is destroyed at the end of
    // the test, before the window could delete it.
    TfmAbout about(QStringLiteral("Driver is not loaded"), settings->ReportAddress(), main.get());
    about.show();
    SaveScreenshot(about, QStringLiteral("about"));
}

} // namespace
