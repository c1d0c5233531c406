#include "ui/errors/GuardedApplication.h"

#include <QIcon>
#include <gtest/gtest.h>

// Widgets need a QApplication for the whole run. Without a display the tests (and CTest's
// test discovery) still run: the offscreen platform is the default here.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's application object, so its error routing can be tested.
    TGuardedApplication app(argc, argv);
    // As the program does: the desktop's icon theme, Breeze where it has no icon.
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
