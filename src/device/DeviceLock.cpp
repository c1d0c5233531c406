/*
 * Guards a device path with a QLockFile whose name is derived from that path, so programs using
 * the same directory and path meet at the same file. The QLockFile is made at the first Acquire
 * and kept for later ones. Release and Held may be called before that and then find nothing
 * locked.
 */
#include "device/DeviceLock.h"

#include "device/DeviceError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Longest hexadecimal name that, with ".lock", stays within a file name's 255 bytes.
constexpr qsizetype MaxHexName = 240;

} // namespace

QString TDeviceLock::DefaultDir() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString TDeviceLock::LockFileName(const QString& dir, const QString& devicePath) {
    const QByteArray path = QFile::encodeName(devicePath);
    QByteArray name = path.toHex().toUpper();
    // Each path byte takes two digits, so 120 bytes give 240 and still fit, while 121 give 242 and
    // are replaced by the 40 digits of the hash. "/dev/hidraw0" becomes
    // "2F6465762F68696472617730.lock".
    if (name.size() > MaxHexName)
        name = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().toUpper();
    return QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".lock"));
}

TDeviceLock::TDeviceLock(const QString& dir, const QString& devicePath)
    : dir_(dir), devicePath_(devicePath) {}

// Defined here, where QLockFile is a complete type, as unique_ptr needs to delete it. Destroying
// the QLockFile also releases a lock still held.
TDeviceLock::~TDeviceLock() = default;

void TDeviceLock::Acquire() {
    if (!file_) {
        fileName_ = LockFileName(dir_.isEmpty() ? DefaultDir() : dir_, devicePath_);
        file_ = std::make_unique<QLockFile>(fileName_);
        // Only a dead owner makes a lock stale: a program may hold a keyboard for hours.
        file_->setStaleLockTime(0);
    }
    // Taking a lock already held here does nothing and is not counted: one Release ends it.
    if (file_->isLocked())
        return;
    QDir().mkpath(QFileInfo(fileName_).path());
    if (file_->tryLock(0))
        return;
    if (file_->error() == QLockFile::LockFailedError)
        throw EKeyboardException(QStringLiteral("Device is already in use"));
    throw EKeyboardException(QStringLiteral("Cannot create the device lock %1")
                                 .arg(QDir::toNativeSeparators(fileName_)));
}

void TDeviceLock::Release() {
    if (file_)
        file_->unlock();
}

bool TDeviceLock::Held() const {
    return file_ && file_->isLocked();
}
