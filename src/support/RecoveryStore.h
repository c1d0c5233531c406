#pragma once

#include "support/FileLock.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <vector>

class TLogFile;

// What a recovery copy says about its document.
struct TRecoveryInfo {
    QString Name;     // the document window's caption
    QString FileName; // the document's own file; empty when it was never saved
    int FormatIndex = 0;
};

// A copy a program left behind, as offered at start.
struct TRecoveryCopy {
    TRecoveryInfo Info;
    QDateTime Time;   // when it was written
    QString TextPath; // the XML layout text
    QString InfoPath; // its description
};

// Copies of modified documents in the user's state folder ("Recovery/"), so that a program
// that does not end normally loses at most the last moments of work. Each running program
// keeps its copies in a folder of its own that it creates, holding a lock on the folder's
// "session.lock" while it runs: a folder whose lock is held belongs to a running program and
// is never touched; one whose owner has died holds copies to offer.
//
// The store touches only what it wrote: it never follows a symbolic link, takes a folder for
// its own only by its name, its kind and its lock file, and removes only the file names it
// writes, then the folder once it is empty. Every file is written atomically.
class TRecoveryStore {
public:
    // `maxCopySize`: the largest layout text a copy may hold.
    TRecoveryStore(QString dir, TLogFile& log, qint64 maxCopySize);
    // The program ends normally: its copies go, and its folder once nothing else is in it.
    ~TRecoveryStore();

    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    // "<state folder>/Recovery".
    static QString DefaultDir();
    const QString& Dir() const { return dir_; }
    // The largest description read.
    static constexpr qint64 MaxInfoSize = 1 << 20;

    // Writes the copy of the document `key`, replacing its last one. A failure is logged:
    // the document itself is untouched by it.
    bool Save(int key, const TRecoveryInfo& info, const QByteArray& text);
    void Remove(int key);

    // The copies of programs that have ended without removing them, oldest first. A copy that
    // cannot be used stays where it is and is logged once with its path and the reason; it is
    // not offered, nor logged again, until it changes. The folders stay locked by this program
    // until ReleaseOrphans.
    QList<TRecoveryCopy> TakeOrphans();
    // The layout text of a copy taken; EError with the path and the reason when it cannot be read.
    QByteArray ReadText(const TRecoveryCopy& copy) const;
    // A copy taken was recovered or discarded: its files go.
    void Drop(const TRecoveryCopy& copy);
    // A copy taken could not be used: it stays, and is not offered again until it changes.
    void Keep(const TRecoveryCopy& copy);
    // Lets the folders taken go; those with nothing left in them are removed.
    void ReleaseOrphans();

private:
    struct TOrphanFolder {
        QString Path;
        TFileLock Lock;
    };

    QString SessionDir();
    QString CopyPath(int key, const QString& suffix) const;
    QList<TRecoveryCopy> ReadCopies(const QString& folder, QJsonObject& notOffered);
    TRecoveryCopy ReadCopy(const QString& base) const;
    // Removes the folder when only its lock file is left; logs what else is in it.
    void RemoveFolder(const QString& folder, TFileLock& lock);
    QJsonObject ReadNotOffered() const;
    void WriteNotOffered(const QJsonObject& copies);
    void LogLeftAlone(const QString& path);

    QString dir_;
    TLogFile& log_;
    qint64 maxCopySize_;
    QString session_;
    QString lastSaveError_;
    TFileLock lock_;
    std::vector<TOrphanFolder> orphans_;
};
