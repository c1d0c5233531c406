#include "MainFixture.h"
#include "Screenshots.h"
#include "ui/grid/KeyGrid.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

// A full HD screen at 200%: 960 x 540 logical pixels, less a 24-pixel panel.
const QRect LargeScaleScreen(0, 0, 960, 516);
// A title bar and thin borders, as a window manager adds them.
const QSize Frame(8, 32);

class MainLayoutTest : public MainWindowTest {
protected:
    // The window as the first start places it on that screen.
    void FirstStart() {
        CreateMain(); // the default model: 64 keys in 8 rows of 8
        main->setGeometry(main->FirstStartGeometry(LargeScaleScreen, Frame));
        QCoreApplication::processEvents();
        Trigger(TCommand::New);
        QCoreApplication::processEvents();
    }

    static bool InOverflow(QToolBar& bar, QAction* action) {
        const QWidget* widget = bar.widgetForAction(action);
        return !widget || !widget->isVisible();
    }

    QMdiArea& Area() const { return *main->findChild<QMdiArea*>(); }

    // The whole document is in sight: its window within the area, nothing to scroll.
    void ExpectDocumentInSight() const {
        QMdiArea& area = Area();
        auto* window = qobject_cast<QMdiSubWindow*>(Doc()->parentWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(area.viewport()->rect().contains(window->geometry()))
            << window->geometry().height() << " in " << area.viewport()->height();
        EXPECT_FALSE(area.verticalScrollBar()->isVisible());
        EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
        // Every row of keys is drawn, the status bar below them.
        const TKeyGrid& grid = Doc()->Grid();
        const QRect lastCell = grid.Geometry().CellRect(8, 8);
        EXPECT_TRUE(grid.rect().contains(lastCell));
        EXPECT_TRUE(window->contentsRect().contains(Doc()->geometry()));
    }
};

namespace {

TEST_F(MainLayoutTest, TheFirstStartWindowFitsTheScreenWithItsFrame) {
    CreateMain();
    const QRect placed = main->FirstStartGeometry(LargeScaleScreen, Frame);
    const QRect outer(placed.topLeft() - QPoint(Frame.width() / 2, Frame.height() - 4),
                      placed.size() + Frame);
    EXPECT_TRUE(LargeScaleScreen.contains(outer)) << outer.bottom() << " " << outer.right();
    // On a large screen the window is as large as the document needs, no larger.
    const QRect large = main->FirstStartGeometry(QRect(0, 0, 2560, 1400), Frame);
    EXPECT_LT(large.height(), 1300);
}

TEST_F(MainLayoutTest, AtLargeScaleEveryToolbarButtonShowsAndTheDocumentFits) {
    FirstStart();
    SaveScreenshot(*main, QStringLiteral("main-first-start-960x516"));
    for (QToolBar* bar : main->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            EXPECT_FALSE(InOverflow(*bar, action))
                << bar->windowTitle().toStdString() << ": " << action->text().toStdString();
        }
    }
    EXPECT_TRUE(main->DeviceList()->isVisible());
    // The device list is as wide as its longest entry, not wider.
    const QString longest = main->DeviceList()->itemText(0);
    EXPECT_LT(main->DeviceList()->width(),
              main->DeviceList()->fontMetrics().horizontalAdvance(longest) + 80);
    ExpectDocumentInSight();
}

// A laptop screen at 100%: the docked messages take room from the area, not from the document.
TEST_F(MainLayoutTest, TheDockedMessageWindowLeavesTheDocumentInSight) {
    CreateMain();
    main->resize(1280, 760);
    Trigger(TCommand::New);
    QCoreApplication::processEvents();
    Trigger(TCommand::MessageWindow);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->MessageWindow().isVisible());
    ASSERT_FALSE(main->MessageWindow().isFloating());
    SaveScreenshot(*main, QStringLiteral("main-messages-docked-1280x760"));
    ExpectDocumentInSight();
    // Room again: the document takes its full size back.
    Trigger(TCommand::MessageWindow);
    main->resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc()->size(), Doc()->maximumSize());
}

} // namespace
