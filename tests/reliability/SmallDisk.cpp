/*
 * Mounts a tmpfs of fixed size over a folder so that tests can meet a full or read-only disk on
 * demand. The constructor records why a mount failed instead of throwing, and the destructor
 * unmounts only what was mounted. Fill and Free work as a pair through one filler file.
 */
#include "SmallDisk.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char* const FillerName = "filler";

} // namespace

TSmallDisk::TSmallDisk(const QString& folder, int sizeKb)
    : folder_(folder), options_("size=" + QByteArray::number(sizeKb) + "k,mode=0755") {
    QDir().mkpath(folder_);
    if (::geteuid() != 0) {
        error_ = QStringLiteral("mounting a small tmpfs needs root; run the reliability tests "
                                "as root (CI does)");
        return;
    }
    if (::mount("tastix-test", folder_.toLocal8Bit().constData(), "tmpfs", 0,
                options_.constData()) != 0) {
        error_ = QStringLiteral("cannot mount a tmpfs on %1: %2")
                     .arg(folder_, QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    mounted_ = true;
}

TSmallDisk::~TSmallDisk() {
    // MNT_DETACH takes the mount out of the tree at once, even if files on it are still open.
    if (mounted_ && ::umount2(folder_.toLocal8Bit().constData(), MNT_DETACH) != 0)
        ADD_FAILURE() << "cannot unmount " << folder_.toStdString() << ": " << strerror(errno);
}

void TSmallDisk::Fill() {
    const QByteArray path = Path(QLatin1String(FillerName)).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0) << strerror(errno);
    const QByteArray block(4096, 'f');
    // Whole blocks first, then single bytes for whatever a partial block can still take.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    while (::write(fd, block.constData(), 1) > 0) {
    }
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC) << strerror(error);
}

// Fails when there is no filler file, so Fill has to come first.
void TSmallDisk::Free() {
    ASSERT_EQ(::unlink(Path(QLatin1String(FillerName)).toLocal8Bit().constData()), 0)
        << strerror(errno);
}

void TSmallDisk::SetReadOnly(bool readOnly) {
    // The remount repeats the size and mode of the first mount. Turning read-only fails while a
    // file on the disk is open for writing.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    ASSERT_EQ(::mount("tastix-test", folder_.toLocal8Bit().constData(), "tmpfs", flags,
                      options_.constData()),
              0)
        << strerror(errno);
}
