/*
 * Keeps recovery copies in one folder per program run and finds those that earlier runs left
 * behind. A copy is a JSON description and an XML text, and it counts only through its
 * description, which is therefore written last and removed first. Each session folder has a lock
 * file; TakeOrphans takes over the folders whose lock it can get, reads their copies and holds the
 * locks in orphans_ until ReleaseOrphans. Copies given to Keep, or found unreadable, are listed
 * with their stamps beside the folders and are passed over until a stamp changes.
 */
#include "support/RecoveryStore.h"

#include "support/Error.h"
#include "support/LogFile.h"
#include "support/NoFollowFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace {

const QString LockName = QStringLiteral("session.lock");
const QString InfoSuffix = QStringLiteral(".json");
const QString TextSuffix = QStringLiteral(".xml");
// Beside the folders: the copies that are not to be offered until they change, with the
// stamps of their files when they were left.
const QString NotOfferedName = QStringLiteral("not-offered.json");

// "<process id>-<start time>", as SessionDir names a folder.
bool IsFolderName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^[0-9]+-[0-9]+$"));
    return form.match(name).hasMatch();
}

// "<key>.xml" or "<key>.json"; the key without its suffix, or nothing.
QString CopyKey(const QString& name, const QString& suffix) {
    // With the suffix ".xml", "12.xml" gives "12", while "a.xml" and ".xml" give nothing, so an
    // empty key always means that the name is not a copy's.
    static const QRegularExpression form(QStringLiteral("^[0-9]+$"));
    if (!name.endsWith(suffix))
        return {};
    const QString key = name.chopped(suffix.size());
    return form.match(key).hasMatch() ? key : QString();
}

bool IsCopyName(const QString& name) {
    return !CopyKey(name, InfoSuffix).isEmpty() || !CopyKey(name, TextSuffix).isEmpty();
}

// Every name in the folder, links, pipes and hidden files included.
QStringList Entries(const QString& folder) {
    // RemoveFolder relies on this list being complete: a name left out could make it give up the
    // lock of a folder that is not empty.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString Base(const TRecoveryCopy& copy) {
    // The path without its suffix, as in "12" for "12.xml", is the key under which the not-offered
    // list knows a copy.
    return copy.TextPath.chopped(TextSuffix.size());
}

// Changes whenever either file of the copy does.
QString CopyStamp(const QString& base) {
    // A file that is not there adds "missing", so its later arrival changes the stamp too.
    return NoFollow::Stamp(base + InfoSuffix) + QLatin1Char('|') +
           NoFollow::Stamp(base + TextSuffix);
}

} // namespace

TRecoveryStore::TRecoveryStore(QString dir, TLogFile& log, qint64 maxCopySize)
    : dir_(std::move(dir)), log_(log), maxCopySize_(maxCopySize) {}

TRecoveryStore::~TRecoveryStore() {
    ReleaseOrphans();
    if (session_.isEmpty())
        return;
    // An ordinary end removes this run's own copies; they stay for a later TakeOrphans only when
    // this destructor does not run.
    for (const QString& name : Entries(session_)) {
        if (IsCopyName(name))
            NoFollow::RemoveFile(QDir(session_).filePath(name));
    }
    RemoveFolder(session_, lock_);
}

QString TRecoveryStore::DefaultDir() {
    // cleanPath works on the text alone, turning "tastix/Logs/../Recovery" into "tastix/Recovery",
    // so the Logs folder need not exist.
    return QDir::cleanPath(TLogFile::DefaultLogDir() + QStringLiteral("/../Recovery"));
}

QString TRecoveryStore::SessionDir() {
    if (!session_.isEmpty()) {
        // Replaced by a link meanwhile, it would lead the copies elsewhere.
        NoFollow::RequireFolder(dir_);
        NoFollow::RequireFolder(session_);
        return session_;
    }
    // Only the folders above are made this way. The recovery folder itself goes through
    // MakeFolder, which checks its kind and owner; a failure here shows there.
    QDir().mkpath(QFileInfo(dir_).absolutePath());
    NoFollow::MakeFolder(dir_);
    // Process ids come round again, so the time in milliseconds keeps this name apart from a
    // folder an earlier run left.
    const QString dir = QDir(dir_).filePath(QStringLiteral("%1-%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QDateTime::currentMSecsSinceEpoch()));
    NoFollow::MakeNewFolder(dir);
    try {
        lock_ = TFileLock::Create(QDir(dir).filePath(LockName));
    } catch (const EError&) {
        // Without its lock file the folder would be reported as left alone by later scans and
        // never cleared, so it goes at once.
        NoFollow::RemoveEmptyFolder(dir);
        throw;
    }
    // Set only once the lock is held, so that after a failure the next Save starts over.
    session_ = dir;
    return session_;
}

QString TRecoveryStore::CopyPath(int key, const QString& suffix) const {
    return QDir(session_).filePath(QString::number(key) + suffix);
}

bool TRecoveryStore::Save(int key, const TRecoveryInfo& info, const QByteArray& text) {
    try {
        // Called for its checks and for setting session_, which CopyPath needs; key 3 then gives
        // 3.xml and 3.json in that folder.
        SessionDir();
        const QJsonObject json{{QStringLiteral("name"), info.Name},
                               {QStringLiteral("file"), info.FileName},
                               {QStringLiteral("format"), info.FormatIndex}};
        // The text first: a description is only ever beside a whole copy.
        NoFollow::WriteFile(CopyPath(key, TextSuffix), text);
        NoFollow::WriteFile(CopyPath(key, InfoSuffix), QJsonDocument(json).toJson());
        // Forgotten on success, so that the same failure is logged again if it returns later.
        lastSaveError_.clear();
        return true;
    } catch (const EError& e) {
        // Said once, not at every pause in editing.
        if (std::exchange(lastSaveError_, e.Message()) != e.Message())
            log_.Error(QStringLiteral("Recovery copy of \"%1\" not written: %2")
                           .arg(info.Name, e.Message()));
        return false;
    }
}

void TRecoveryStore::Remove(int key) {
    // Without a session nothing has been saved, and CopyPath would name files in the current
    // directory.
    if (session_.isEmpty())
        return;
    // The description goes first, so that a text left alone is never offered.
    NoFollow::RemoveFile(CopyPath(key, InfoSuffix));
    NoFollow::RemoveFile(CopyPath(key, TextSuffix));
}

QList<TRecoveryCopy> TRecoveryStore::TakeOrphans() {
    // Folders held since an earlier call are given back first, so orphans_ holds just what this
    // scan takes.
    ReleaseOrphans();
    const NoFollow::TKind kind = NoFollow::Kind(dir_);
    if (kind != NoFollow::TKind::Folder) {
        if (kind != NoFollow::TKind::Missing)
            LogLeftAlone(dir_);
        return {};
    }
    const QJsonObject notOffered = ReadNotOffered();
    QJsonObject stillNotOffered = notOffered;
    QList<TRecoveryCopy> copies;
    for (const QString& name : Entries(dir_)) {
        const QString folder = QDir(dir_).filePath(name);
        if (folder == session_ || name == NotOfferedName)
            continue;
        const QString lockPath = QDir(folder).filePath(LockName);
        // The lock must be a regular file before it is opened, and a folder without one is not
        // taken for a session's.
        if (!IsFolderName(name) || NoFollow::Kind(folder) != NoFollow::TKind::Folder ||
            NoFollow::Kind(lockPath) != NoFollow::TKind::File) {
            LogLeftAlone(folder);
            continue;
        }
        TFileLock lock = TFileLock::TryExisting(lockPath);
        if (!lock.Held())
            continue; // a running program's
        copies += ReadCopies(folder, stillNotOffered);
        // Keeping the lock stops another running program from taking the same copies while they
        // are being offered.
        orphans_.push_back({folder, std::move(lock)});
    }
    // Copies removed by hand are forgotten.
    for (const QString& base : stillNotOffered.keys()) {
        if (NoFollow::Kind(base + InfoSuffix) == NoFollow::TKind::Missing &&
            NoFollow::Kind(base + TextSuffix) == NoFollow::TKind::Missing)
            stillNotOffered.remove(base);
    }
    if (stillNotOffered != notOffered)
        WriteNotOffered(stillNotOffered);
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Time < b.Time; });
    return copies;
}

QList<TRecoveryCopy> TRecoveryStore::ReadCopies(const QString& folder, QJsonObject& notOffered) {
    // The slash matters: without it the folder "10-5" would also match the entries of "10-55".
    const QString prefix = folder + QLatin1Char('/');
    // The folder's entries are made anew from what is there now.
    const QJsonObject before = notOffered;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key().startsWith(prefix))
            notOffered.remove(it.key());
    }
    QList<TRecoveryCopy> copies;
    for (const QString& name : Entries(folder)) {
        const QString key = CopyKey(name, InfoSuffix);
        if (key.isEmpty())
            continue;
        const QString base = prefix + key;
        // Taken before the copy is read, so a change during the reading leaves an outdated stamp
        // in the list and the copy is tried again next time.
        const QString stamp = CopyStamp(base);
        if (before.value(base).toString() == stamp) {
            notOffered.insert(base, stamp);
            continue;
        }
        try {
            copies << ReadCopy(base);
        } catch (const EError& e) {
            log_.Error(QStringLiteral("Recovery copy \"%1\" left where it is: %2")
                           .arg(base + TextSuffix, e.Message()));
            // Listing the unreadable copy means that its error is logged once, not at every scan,
            // until one of its files changes.
            notOffered.insert(base, stamp);
        }
    }
    return copies;
}

TRecoveryCopy TRecoveryStore::ReadCopy(const QString& base) const {
    TRecoveryCopy copy;
    copy.InfoPath = base + InfoSuffix;
    copy.TextPath = base + TextSuffix;
    // Broken JSON gives an empty object, which the type check below turns into the error.
    const QJsonDocument document =
        QJsonDocument::fromJson(NoFollow::ReadFile(copy.InfoPath, MaxInfoSize));
    const QJsonObject json = document.object();
    const QJsonValue name = json.value(QStringLiteral("name"));
    const QJsonValue file = json.value(QStringLiteral("file"));
    const QJsonValue format = json.value(QStringLiteral("format"));
    if (!name.isString() || !file.isString() || !format.isDouble())
        throw EError(QStringLiteral("\"%1\" is not a recovery description").arg(copy.InfoPath));
    copy.Info = {name.toString(), file.toString(), format.toInt()};
    // The text is only checked here; ReadText loads it later and applies the same limit again.
    const QString refusal = NoFollow::RefusalToRead(copy.TextPath, maxCopySize_);
    if (!refusal.isEmpty())
        throw EError(refusal);
    copy.Time = QFileInfo(copy.TextPath).lastModified();
    return copy;
}

QByteArray TRecoveryStore::ReadText(const TRecoveryCopy& copy) const {
    return NoFollow::ReadFile(copy.TextPath, maxCopySize_);
}

// Only the copy's files go here; ReleaseOrphans removes the folder once nothing but the lock file
// is left in it.
void TRecoveryStore::Drop(const TRecoveryCopy& copy) {
    // The description first, as Remove does.
    for (const QString& path : {copy.InfoPath, copy.TextPath}) {
        if (!NoFollow::RemoveFile(path) && NoFollow::Kind(path) != NoFollow::TKind::Missing)
            LogLeftAlone(path);
    }
}

void TRecoveryStore::Keep(const TRecoveryCopy& copy) {
    QJsonObject notOffered = ReadNotOffered();
    // The files stay where they are. A later change to either gives another stamp, and ReadCopies
    // then offers the copy again.
    notOffered.insert(Base(copy), CopyStamp(Base(copy)));
    WriteNotOffered(notOffered);
}

void TRecoveryStore::ReleaseOrphans() {
    // orphans_ is emptied at once, while the list taken from it keeps the locks until the loop has
    // ended.
    for (TOrphanFolder& orphan : std::exchange(orphans_, {})) {
        // A text whose description has gone is what a removal left behind: never offered.
        const QStringList names = Entries(orphan.Path);
        for (const QString& name : names) {
            const QString key = CopyKey(name, TextSuffix);
            if (!key.isEmpty() && !names.contains(key + InfoSuffix))
                NoFollow::RemoveFile(QDir(orphan.Path).filePath(name));
        }
        RemoveFolder(orphan.Path, orphan.Lock);
    }
}

void TRecoveryStore::RemoveFolder(const QString& folder, TFileLock& lock) {
    const QStringList names = Entries(folder);
    // Anything beside the lock file keeps both folder and lock file in place, so a later run can
    // find the copies. The lock file has to go first, as rmdir needs an empty folder.
    if (names == QStringList{LockName}) {
        lock.Remove();
        if (NoFollow::RemoveEmptyFolder(folder))
            return;
    }
    // Copies kept stay without a word: they were logged when they were left.
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        // A regular "12.xml" is passed over in silence, but a link or a folder of that name is
        // logged.
        if (name != LockName &&
            !(IsCopyName(name) && NoFollow::Kind(path) == NoFollow::TKind::File))
            LogLeftAlone(path);
    }
}

QJsonObject TRecoveryStore::ReadNotOffered() const {
    const QString path = QDir(dir_).filePath(NotOfferedName);
    // No list is the normal state at first, so it is not logged as an error.
    if (NoFollow::Kind(path) == NoFollow::TKind::Missing)
        return {};
    try {
        return QJsonDocument::fromJson(NoFollow::ReadFile(path, MaxInfoSize)).object();
    } catch (const EError& e) {
        log_.Error(e.Message());
        // An unreadable list counts as empty, so the copies in it are offered again rather than
        // forgotten.
        return {};
    }
}

void TRecoveryStore::WriteNotOffered(const QJsonObject& copies) {
    try {
        NoFollow::WriteFile(QDir(dir_).filePath(NotOfferedName), QJsonDocument(copies).toJson());
    } catch (const EError& e) {
        // A failed write is only logged; the list on disk then lacks the latest changes, and
        // copies left just now may be offered again.
        log_.Error(e.Message());
    }
}

void TRecoveryStore::LogLeftAlone(const QString& path) {
    log_.Write(QStringLiteral("Left alone in the recovery folder: \"%1\"").arg(path));
}
