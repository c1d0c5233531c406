// The per-device lock between running programs.
#include "device/DeviceLock.h"

#include "ChildProcess.h"
#include "SimDriverFixture.h"
#include "device/DeviceError.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString InUse = QStringLiteral("Device is already in use");

class DeviceLockTest : public testing::Test {
protected:
    // Tries the lock through an object that lives only for this call and returns the error text;
    // an empty string means that the lock was obtained.
    QString Acquire(const QString& path) const {
        TDeviceLock lock(dir_.path(), path);
        return ErrorOf<EKeyboardException>([&] { lock.Acquire(); });
    }

    QTemporaryDir dir_;
};

TEST_F(DeviceLockTest, NamedByThePathInHexadecimal) {
    // The letters A and B are the bytes 0x41 and 0x42, which gives 4142.
    EXPECT_EQ(TDeviceLock::LockFileName(QStringLiteral("/run"), QStringLiteral("AB")),
              QStringLiteral("/run/4142.lock"));
    EXPECT_EQ(TDeviceLock::LockFileName(QStringLiteral("/run"), QStringLiteral("/dev/hidraw0")),
              QStringLiteral("/run/2F6465762F68696472617730.lock"));
    // Too long for one file name: the SHA-1 of the path instead.
    const QString longPath = QString(200, QLatin1Char('x'));
    // Written out in hexadecimal, 200 characters would take 400 digits, more than the 255 bytes
    // that common Linux file systems allow for a name; a SHA-1 always takes 40.
    EXPECT_EQ(TDeviceLock::LockFileName(QStringLiteral("/run"), longPath),
              QStringLiteral("/run/%1.lock")
                  .arg(QString::fromLatin1(
                      QCryptographicHash::hash(longPath.toUtf8(), QCryptographicHash::Sha1)
                          .toHex()
                          .toUpper())));
}

TEST_F(DeviceLockTest, SecondHolderIsRefusedUntilRelease) {
    TDeviceLock first(dir_.path(), QStringLiteral("/dev/hidraw0"));
    first.Acquire();
    first.Acquire(); // the holder itself may ask again
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(Acquire(QStringLiteral("/dev/hidraw0")), InUse);
    // Another path means another lock file, so holding hidraw0 does not stand in the way of
    // hidraw1.
    EXPECT_EQ(Acquire(QStringLiteral("/dev/hidraw1")), QString());
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(Acquire(QStringLiteral("/dev/hidraw0")), QString());
}

TEST_F(DeviceLockTest, AnotherRunningProgramIsRefusedAtOnce) {
    const QString path = QStringLiteral("/dev/hidraw0");
    const auto holder = TChildProcess::Hold([&] {
        // Static, because the child goes on living after this function has returned: a local lock
        // would be destroyed at the return, before the parent has tried anything.
        static TDeviceLock lock(dir_.path(), path);
        lock.Acquire();
        return QStringLiteral("held");
    });
    // Hold returns only after it has read the child's report, so from here on the lock is known to
    // be taken and no waiting is needed.
    ASSERT_EQ(holder->Report(), QStringLiteral("held"));
    EXPECT_EQ(Acquire(path), InUse);
    // The same refusal seen from a third process, forked from this one, which holds no lock
    // itself.
    EXPECT_EQ(TChildProcess::Run([&] { return Acquire(path); }), InUse);
}

TEST_F(DeviceLockTest, LockOfAKilledProgramIsTakenOver) {
    const QString path = QStringLiteral("/dev/hidraw0");
    const auto holder = TChildProcess::Hold([&] {
        static TDeviceLock lock(dir_.path(), path);
        lock.Acquire();
        return QStringLiteral("held");
    });
    ASSERT_EQ(holder->Report(), QStringLiteral("held"));
    // SIGKILL runs no destructors, so the child never releases the lock itself. Kill also waits
    // for the child to end, so the checks below cannot run while it is still alive.
    holder->Kill();
    // The dead program's lock file is still there.
    EXPECT_TRUE(QFile::exists(TDeviceLock::LockFileName(dir_.path(), path)));
    EXPECT_EQ(Acquire(path), QString());
}

TEST_F(DeviceLockTest, UnusableDirectoryIsNamed) {
    // Nobody can create a directory under /proc, not even root, so this fails whatever rights the
    // tests run with.
    TDeviceLock lock(QStringLiteral("/proc/tastix-no-such-dir"), QStringLiteral("AB"));
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { lock.Acquire(); }),
              QStringLiteral("Cannot create the device lock /proc/tastix-no-such-dir/4142.lock"));
}

} // namespace
