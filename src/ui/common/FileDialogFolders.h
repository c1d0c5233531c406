#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Where a file dialog starts: the folder last used for the same kind of file (the same
// filters), else the folder the caller proposes, unless that is only the program's or the
// process's own folder, in which case the user's documents folder.
class TFileDialogFolders {
public:
    // `programDirs`: folders that are no place for the user's files (build or install folder,
    // working folder); `documents`: the user's documents folder.
    TFileDialogFolders(QStringList programDirs, QString documents);

    // The path to start at, from the caller's proposal (a folder and maybe a file name).
    QString StartPath(const QStringList& filters, const QString& proposed) const;
    // A file was chosen: its folder is where this kind of file starts next time.
    void Remember(const QStringList& filters, const QString& chosenFile);

private:
    QStringList programDirs_;
    QString documents_;
    QHash<QString, QString> lastDirs_;
};
