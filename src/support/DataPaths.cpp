#include "support/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataPaths {

QString FindDataDir(const QString& executableDir) {
    const QDir exe(executableDir);
    const QString beside = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("Data")));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed =
        QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/tastix/Data")));
    if (QFileInfo(installed).isDir())
        return installed;
    return beside;
}

QString DataDir(const QString& overrideDir) {
    if (!overrideDir.isEmpty())
        return QDir::cleanPath(QDir(overrideDir).absolutePath());
    // Without an application object there is no executable path to go by.
    const QString executableDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return FindDataDir(executableDir);
}

QString KeyboardsDir(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Keyboards"));
}

QString StdCodesPath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Keydefs/Keydefs.xml"));
}

} // namespace DataPaths
