#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QLockFile;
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
};

// Copies of modified documents in the user's state folder ("Recovery/"), so that a program
// that does not end normally loses at most the last moments of work. Each running program
// keeps its copies in a folder of its own, held by a lock file while it runs: a folder whose
// lock is held belongs to a running program and is never touched; one whose owner has died
// holds copies to offer. Every file is written atomically.
class TRecoveryStore {
public:
    TRecoveryStore(QString dir, TLogFile& log);
    // The program ends normally: its folder goes, with whatever is still in it.
    ~TRecoveryStore();

    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    // "<state folder>/Recovery".
    static QString DefaultDir();
    const QString& Dir() const { return dir_; }

    // Writes the copy of the document `key`, replacing its last one. A failure is logged:
    // the document itself is untouched by it.
    bool Save(int key, const TRecoveryInfo& info, const QByteArray& text);
    void Remove(int key);

    // The copies of programs that have ended without removing them, oldest first. Their
    // folders stay locked by this program until DropOrphans or ReleaseOrphans.
    QList<TRecoveryCopy> TakeOrphans();
    // Removes the folders taken: their copies were recovered or discarded.
    void DropOrphans();
    // Leaves them for the next start.
    void ReleaseOrphans();

private:
    QString SessionDir();
    QString TextPath(int key) const;
    QString InfoPath(int key) const;
    static QList<TRecoveryCopy> ReadCopies(const QString& sessionDir);

    QString dir_;
    TLogFile& log_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<QLockFile>> orphanLocks_;
    QStringList orphanDirs_;
};
