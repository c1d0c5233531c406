/*
 * Ties a flock to an open descriptor: closing it lets the lock go, and fd_ at -1 means nothing is
 * held. Moves and Close leave -1 behind, so a descriptor is closed only once. O_CLOEXEC keeps
 * programs started by this process from inheriting the descriptor and keeping the lock alive.
 */
#include "support/FileLock.h"

#include "support/Error.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

TFileLock::~TFileLock() {
    Close();
}

TFileLock::TFileLock(TFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

TFileLock TFileLock::Create(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, qt_error_string(errno)));
    // The object owns the descriptor from here on and closes it when the throw below unwinds.
    TFileLock lock(fd, path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw EError(
            QStringLiteral("Cannot lock the file \"%1\". %2").arg(path, qt_error_string(errno)));
    return lock;
}

TFileLock TFileLock::TryExisting(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    TFileLock lock(fd, path);
    struct stat info {};
    // Checked on the open descriptor rather than the path, so the file examined is the one locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return {};
    return lock;
}

void TFileLock::Remove() {
    if (!Held())
        return;
    struct stat info {};
    // Only the name that still leads to the locked file goes.
    if (::lstat(QFile::encodeName(path_).constData(), &info) == 0) {
        struct stat held {};
        // Device and inode together identify a file, so another one found under this name is left
        // alone.
        if (::fstat(fd_, &held) == 0 && held.st_dev == info.st_dev && held.st_ino == info.st_ino)
            ::unlink(QFile::encodeName(path_).constData());
    }
    Close();
}

void TFileLock::Close() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}
