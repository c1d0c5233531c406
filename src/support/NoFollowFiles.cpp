/*
 * File operations that act on the named entry itself and not on what a link there points at. Kind
 * and Stamp describe an entry through lstat, and the folder and write functions decide by that
 * kind. ReadFile and RefusalToRead share OpenRegular, which opens first and then checks the open
 * descriptor. Only the last part of a path is treated this way; the folders above it resolve as
 * usual.
 */
#include "support/NoFollowFiles.h"

#include "support/AtomicFile.h"
#include "support/Error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace NoFollow {

namespace {

// Any failure gives nothing, not just a missing entry: a path below a folder that may not be
// searched is reported by Kind as Missing too.
std::optional<struct stat> LinkStat(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

TKind KindOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return TKind::Link;
    if (S_ISDIR(info.st_mode))
        return TKind::Folder;
    return S_ISREG(info.st_mode) ? TKind::File : TKind::Other;
}

QString KindReason(TKind kind) {
    switch (kind) {
    case TKind::Missing:
        return QStringLiteral("It does not exist");
    case TKind::Link:
        return QStringLiteral("It is a symbolic link");
    case TKind::Folder:
        return QStringLiteral("It is a folder");
    case TKind::File:
        return QStringLiteral("It is a file");
    case TKind::Other:
        break;
    }
    return QStringLiteral("It is not a regular file");
}

QString SizeText(qint64 size) {
    // Whole multiples of 1048576 read as MB: 3145728 gives "3 MB", while 1500 gives "1500 bytes".
    return size % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(size >> 20)
                                 : QStringLiteral("%1 bytes").arg(size);
}

QString OpenError(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

// Closes the descriptor when it goes.
class TDescriptor {
public:
    // Takes ownership of the descriptor. The -1 of a failed open is accepted and left alone by the
    // destructor; copies are forbidden because two owners would close the same number twice.
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Opens a regular file of at most maxSize bytes for reading, or gives the error text. A pipe
// opens without waiting for a writer, and is then refused as not a regular file.
int OpenRegular(const QString& path, qint64 maxSize, QString& error, qint64& size) {
    // On success the caller owns the descriptor and size is set; on failure the result is -1 and
    // error is set. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // ELOOP is what O_NOFOLLOW gives for a link at the end of the path, and the system's own
        // text for it speaks of too many links.
        error = OpenError(path, code == ELOOP ? KindReason(TKind::Link) : qt_error_string(code));
        return -1;
    }
    struct stat info {};
    // The descriptor is asked, not the path, so the file checked is the one read even if the name
    // passes to another file in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = OpenError(path, KindReason(TKind::Other));
        return -1;
    }
    if (info.st_size > maxSize) {
        ::close(fd);
        error =
            OpenError(path, QStringLiteral("The file is larger than %1").arg(SizeText(maxSize)));
        return -1;
    }
    size = info.st_size;
    return fd;
}

void ThrowFolderError(const QString& path, const QString& reason) {
    throw EError(QStringLiteral("Cannot create the folder \"%1\". %2").arg(path, reason));
}

} // namespace

TKind Kind(const QString& path) {
    const auto info = LinkStat(path);
    return info ? KindOf(*info) : TKind::Missing;
}

QString Stamp(const QString& path) {
    const auto info = LinkStat(path);
    if (!info)
        return QStringLiteral("missing");
    // Meant for comparing only. A regular file of 120 bytes gives "1 120 " and then its seconds
    // and nanoseconds, the 1 being the value of TKind::File.
    return QStringLiteral("%1 %2 %3.%4")
        .arg(int(KindOf(*info)))
        .arg(qint64(info->st_size))
        .arg(qint64(info->st_mtim.tv_sec))
        .arg(qint64(info->st_mtim.tv_nsec));
}

void MakeFolder(const QString& path) {
    // Creating comes first and looking second, so nothing can take the name between a check and
    // the creation.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return;
    // Saved at once, since the lstat below may overwrite errno.
    const int code = errno;
    const auto info = LinkStat(path);
    if (code != EEXIST || !info)
        ThrowFolderError(path, qt_error_string(code));
    if (KindOf(*info) != TKind::Folder)
        ThrowFolderError(path, KindReason(KindOf(*info)));
    if (info->st_uid != ::geteuid())
        ThrowFolderError(path, QStringLiteral("It belongs to another user"));
}

void MakeNewFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        ThrowFolderError(path, qt_error_string(errno));
}

void RequireFolder(const QString& path) {
    const TKind kind = Kind(path);
    if (kind != TKind::Folder)
        throw EError(
            QStringLiteral("Cannot use the folder \"%1\". %2").arg(path, KindReason(kind)));
}

QByteArray ReadFile(const QString& path, qint64 maxSize) {
    QString error;
    qint64 size = 0;
    const TDescriptor fd(OpenRegular(path, maxSize, error, size));
    if (fd.Get() < 0)
        throw EError(error);
    // The file may have grown since: reading stops one byte beyond the limit.
    const qint64 limit = maxSize + 1;
    // One byte more than the size lets the end of an unchanged file show without growing the
    // buffer: 100 bytes fill 100 of 101, and the next read returns 0.
    QByteArray data(size + 1, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done == limit)
                break;
            // With maxSize 10 and a file of 4 bytes that keeps growing, the buffer goes 5, 10, 11.
            // At 11 the loop stops, and the check below refuses the file.
            data.resize(std::min(done * 2, limit));
        }
        const ssize_t got = ::read(fd.Get(), data.data() + done, size_t(data.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(path, qt_error_string(errno)));
        if (got == 0)
            break;
        done += got;
    }
    if (done > maxSize)
        throw EError(
            OpenError(path, QStringLiteral("The file is larger than %1").arg(SizeText(maxSize))));
    data.truncate(done);
    return data;
}

QString RefusalToRead(const QString& path, qint64 maxSize) {
    QString error;
    qint64 size = 0;
    // Held only so that its destructor closes the file; nothing is read. An empty result means
    // that ReadFile would accept the file as it is now.
    const TDescriptor fd(OpenRegular(path, maxSize, error, size));
    return error;
}

void WriteFile(const QString& path, QByteArrayView data) {
    // A link would be replaced by the file, but QSaveFile writes to what it points at.
    const TKind kind = Kind(path);
    if (kind != TKind::Missing && kind != TKind::File)
        throw EError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, KindReason(kind)));
    WriteFileAtomically(path, data);
}

bool RemoveFile(const QString& path) {
    // False for a missing path as well, so a caller that must tell the two apart asks Kind
    // afterwards.
    return Kind(path) == TKind::File && ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool RemoveEmptyFolder(const QString& path) {
    // rmdir refuses a link as well as a folder that is not empty.
    return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

} // namespace NoFollow
