#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second running program off a keyboard: a lock file named by the device path in
// hexadecimal. A lock whose program has died is taken over; a live one refuses at once.
class TDeviceLock {
public:
    // The per-user runtime directory ($XDG_RUNTIME_DIR).
    static QString DefaultDir();
    // "<dir>/<path in upper-case hexadecimal>.lock"; paths too long for one file name are
    // named by their SHA-1 instead.
    static QString LockFileName(const QString& dir, const QString& devicePath);

    // An empty dir stands for DefaultDir(), looked up only when the lock is first taken.
    TDeviceLock(const QString& dir, const QString& devicePath);
    ~TDeviceLock();
    TDeviceLock(const TDeviceLock&) = delete;
    TDeviceLock& operator=(const TDeviceLock&) = delete;

    // Raises EKeyboardException "Device is already in use" while another program holds it.
    void Acquire();
    void Release();
    bool Held() const;

private:
    QString dir_;
    QString devicePath_;
    QString fileName_;
    std::unique_ptr<QLockFile> file_;
};
