#pragma once

#include <QString>

// An exclusive lock on a file, held while the object lives. The system drops it when the
// process ends in any way, so a lock that can be taken means its last holder has gone; the
// file itself stays until it is removed.
class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock();
    TFileLock(TFileLock&& other) noexcept;
    TFileLock& operator=(TFileLock&& other) noexcept;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Creates the file, which must not exist yet, and locks it; EError when it cannot.
    static TFileLock Create(const QString& path);
    // Locks the file if it is a regular file (not a link) that nobody holds; else an empty lock.
    static TFileLock TryExisting(const QString& path);

    bool Held() const { return fd_ >= 0; }
    const QString& Path() const { return path_; }
    // Removes the file while it is still held, then lets it go.
    void Remove();

private:
    TFileLock(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    void Close();

    int fd_ = -1;
    QString path_;
};
