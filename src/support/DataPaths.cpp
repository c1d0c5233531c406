/*
 * Builds the paths of the shipped folders and files, looking at the disk afresh on each search;
 * nothing is cached or created, so a returned path may lead nowhere.
 */
#include "support/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataPaths {

QString FindShippedDir(const QString& executableDir, const QString& name) {
    const QDir exe(executableDir);
    const QString beside = QDir::cleanPath(exe.absoluteFilePath(name));
    if (QFileInfo(beside).isDir())
        return beside;
    // From /usr/bin, "Data" becomes /usr/bin/../share/tastix/Data, which cleanPath folds to
    // /usr/share/tastix/Data without following links.
    const QString installed =
        QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/tastix/") + name));
    if (QFileInfo(installed).isDir())
        return installed;
    return beside;
}

QString ShippedDir(const QString& name) {
    // Without an application object there is no executable path to go by.
    const QString executableDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return FindShippedDir(executableDir, name);
}

QString FindDataDir(const QString& executableDir) {
    return FindShippedDir(executableDir, QStringLiteral("Data"));
}

QString DataDir(const QString& overrideDir) {
    // An override is not checked for existence and never falls back to the shipped folder; a
    // relative one counts from the current directory.
    if (!overrideDir.isEmpty())
        return QDir::cleanPath(QDir(overrideDir).absolutePath());
    return ShippedDir(QStringLiteral("Data"));
}

QString KeyboardsDir(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Keyboards"));
}

QString StdCodesPath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Keydefs/Keydefs.xml"));
}

} // namespace DataPaths
