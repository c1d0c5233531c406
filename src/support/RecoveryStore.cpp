#include "support/RecoveryStore.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <algorithm>

namespace {

const QString LockName = QStringLiteral("session.lock");
const QString InfoSuffix = QStringLiteral(".json");
const QString TextSuffix = QStringLiteral(".xml");

QLockFile* NewLock(const QString& sessionDir) {
    auto* lock = new QLockFile(QDir(sessionDir).filePath(LockName));
    // Only a dead owner leaves a folder to take: a program may run for weeks.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

TRecoveryStore::TRecoveryStore(QString dir, TLogFile& log) : dir_(std::move(dir)), log_(log) {}

TRecoveryStore::~TRecoveryStore() {
    ReleaseOrphans();
    if (session_.isEmpty())
        return;
    lock_->unlock();
    QDir(session_).removeRecursively();
}

QString TRecoveryStore::DefaultDir() {
    return QDir::cleanPath(TLogFile::DefaultLogDir() + QStringLiteral("/../Recovery"));
}

QString TRecoveryStore::SessionDir() {
    if (!session_.isEmpty())
        return session_;
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    const QString dir = QDir(dir_).filePath(name);
    if (!QDir().mkpath(dir))
        throw EError(QStringLiteral("Cannot create the folder \"%1\"").arg(dir));
    lock_.reset(NewLock(dir));
    if (!lock_->tryLock(0))
        throw EError(QStringLiteral("Cannot lock the folder \"%1\"").arg(dir));
    session_ = dir;
    return session_;
}

QString TRecoveryStore::TextPath(int key) const {
    return QDir(session_).filePath(QString::number(key) + TextSuffix);
}

QString TRecoveryStore::InfoPath(int key) const {
    return QDir(session_).filePath(QString::number(key) + InfoSuffix);
}

bool TRecoveryStore::Save(int key, const TRecoveryInfo& info, const QByteArray& text) {
    try {
        SessionDir();
        const QJsonObject json{{QStringLiteral("name"), info.Name},
                               {QStringLiteral("file"), info.FileName},
                               {QStringLiteral("format"), info.FormatIndex}};
        // The text first: a description is only ever beside a whole copy.
        WriteFileAtomically(TextPath(key), text);
        WriteFileAtomically(InfoPath(key), QJsonDocument(json).toJson());
        return true;
    } catch (const EError& e) {
        log_.Error(
            QStringLiteral("Recovery copy of \"%1\" not written: %2").arg(info.Name, e.Message()));
        return false;
    }
}

void TRecoveryStore::Remove(int key) {
    if (session_.isEmpty())
        return;
    // The description goes first, so that a text left alone is never offered.
    QFile::remove(InfoPath(key));
    QFile::remove(TextPath(key));
}

QList<TRecoveryCopy> TRecoveryStore::TakeOrphans() {
    ReleaseOrphans();
    QList<TRecoveryCopy> copies;
    const QDir dir(dir_);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString sessionDir = dir.filePath(name);
        if (sessionDir == session_)
            continue;
        std::unique_ptr<QLockFile> lock(NewLock(sessionDir));
        if (!lock->tryLock(0))
            continue; // a running program's, or not ours to remove
        copies += ReadCopies(sessionDir);
        orphanLocks_.push_back(std::move(lock));
        orphanDirs_ << sessionDir;
    }
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Time < b.Time; });
    return copies;
}

QList<TRecoveryCopy> TRecoveryStore::ReadCopies(const QString& sessionDir) {
    QList<TRecoveryCopy> copies;
    const QDir dir(sessionDir);
    for (const QString& name : dir.entryList({QLatin1Char('*') + InfoSuffix}, QDir::Files)) {
        QFile file(dir.filePath(name));
        const QString textPath = dir.filePath(name.chopped(InfoSuffix.size()) + TextSuffix);
        if (!QFile::exists(textPath) || !file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        TRecoveryCopy copy;
        copy.Info.Name = json.value(QStringLiteral("name")).toString();
        copy.Info.FileName = json.value(QStringLiteral("file")).toString();
        copy.Info.FormatIndex = json.value(QStringLiteral("format")).toInt();
        copy.Time = QFileInfo(textPath).lastModified();
        copy.TextPath = textPath;
        copies << copy;
    }
    return copies;
}

void TRecoveryStore::DropOrphans() {
    for (const auto& lock : orphanLocks_)
        lock->unlock();
    orphanLocks_.clear();
    for (const QString& dir : std::exchange(orphanDirs_, {}))
        QDir(dir).removeRecursively();
}

void TRecoveryStore::ReleaseOrphans() {
    orphanLocks_.clear(); // unlocks
    orphanDirs_.clear();
}
