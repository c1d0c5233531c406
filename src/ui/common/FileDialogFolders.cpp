/*
 * Chooses the path a file dialog opens at and keeps the folder last used for each set of filters.
 * Remember is to be called after a choice, as StartPath changes nothing itself; the folders last
 * only as long as the object.
 */
#include "ui/common/FileDialogFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The joined filters are the key of lastDirs_, so the same filters in another order count as
// another kind.
QString KindOf(const QStringList& filters) {
    return filters.join(QLatin1Char('\n'));
}

// Makes the path absolute and removes "." and ".." parts, so that two spellings of a folder
// compare equal: "/a/b/../c" becomes "/a/c".
QString Clean(const QString& dir) {
    return QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace

TFileDialogFolders::TFileDialogFolders(QStringList programDirs, QString documents)
    : documents_(std::move(documents)) {
    for (const QString& dir : programDirs)
        programDirs_ << Clean(dir);
}

QString TFileDialogFolders::StartPath(const QStringList& filters, const QString& proposed) const {
    // A proposal ending in a separator is a folder alone; otherwise its last part is a name.
    const bool folderOnly = proposed.isEmpty() || proposed.endsWith(QLatin1Char('/')) ||
                            (QFileInfo(proposed).isDir() && QFileInfo(proposed).isAbsolute());
    const QString name = folderOnly ? QString() : QFileInfo(proposed).fileName();
    QString dir = folderOnly ? proposed : QFileInfo(proposed).path();
    // A remembered folder replaces even a usable proposal, but the proposed name stays:
    // "/data/a.txt" after a choice in "/home/u" gives "/home/u/a.txt".
    if (lastDirs_.contains(KindOf(filters)))
        dir = lastDirs_.value(KindOf(filters));
    else if (dir.isEmpty() || dir == QLatin1String(".") || QDir::isRelativePath(dir) ||
             programDirs_.contains(Clean(dir)))
        dir = documents_;
    return name.isEmpty() ? dir : QDir(dir).filePath(name);
}

void TFileDialogFolders::Remember(const QStringList& filters, const QString& chosenFile) {
    lastDirs_.insert(KindOf(filters), QFileInfo(chosenFile).absolutePath());
}
