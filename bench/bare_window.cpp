// The floor the window's start is measured against: a bare Qt main window of the same shape
// (MDI area with one empty document window, 7 menus, 4 toolbars, a status bar), shown once and
// quit as the program does for --quit-when-shown.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    mdi->addSubWindow(new QWidget)->resize(640, 400);
    constexpr int Menus = 7;
    constexpr int ActionsPerMenu = 8;
    for (int m = 0; m < Menus; ++m) {
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Menu &%1").arg(m + 1));
        for (int a = 0; a < ActionsPerMenu; ++a)
            menu->addAction(QStringLiteral("Command %1.%2").arg(m + 1).arg(a + 1));
    }
    for (int t = 0; t < 4; ++t) {
        QToolBar* bar = window.addToolBar(QStringLiteral("Toolbar %1").arg(t + 1));
        for (int a = 0; a < 5; ++a)
            bar->addAction(QStringLiteral("Tool %1.%2").arg(t + 1).arg(a + 1));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
