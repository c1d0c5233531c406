#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

// Saves a picture of a window as NAME.png into the folder TASTIX_SCREENSHOT_DIR names, so the
// windows can be looked at (at 100% and, with QT_SCALE_FACTOR=2, at 200%). Without that
// variable nothing is saved.
inline void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("TASTIX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Layouts and scroll bars settle through posted events: the picture shows them settled.
    QCoreApplication::processEvents();
    widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
