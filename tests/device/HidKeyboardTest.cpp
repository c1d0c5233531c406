// The USB HID transport where no hidraw node is needed: open failures, permissions, names.
// Exchanges with a keyboard run over the simulator's node in the e2e suite.
#include "device/HidKeyboard.h"

#include "ChildProcess.h"
#include "SimDriverFixture.h"
#include "device/DeviceAccess.h"
#include "device/DeviceError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class HidKeyboardTest : public testing::Test {
protected:
    // The directory for the nodes has to exist before PlainFile can create anything in it.
    HidKeyboardTest() { QDir().mkpath(NodeDir()); }

    QString NodeDir() const { return dir_.filePath(QStringLiteral("dev")); }
    QString LockDir() const { return dir_.filePath(QStringLiteral("locks")); }

    // A plain file where a hidraw node is expected.
    QString PlainFile(QFile::Permissions permissions) const {
        const QString path = QDir(NodeDir()).filePath(QStringLiteral("hidraw7"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.setPermissions(permissions);
        return path;
    }

    // Builds a new keyboard for each attempt, so no state of an earlier object can influence the
    // result. An empty string would mean that the open succeeded.
    QString OpenError(const QString& path) const {
        THidKeyboard keyboard(1, path, QString(), LockDir());
        return ErrorOf<EKeyboardException>([&] { keyboard.Open(); });
    }

    QTemporaryDir dir_;
};

TEST_F(HidKeyboardTest, MissingNodeGivesTheSystemsText) {
    const QString path = QDir(NodeDir()).filePath(QStringLiteral("hidraw9"));
    EXPECT_EQ(OpenError(path), path + QStringLiteral(": No such file or directory"));
    // The failed open gave the lock back.
    EXPECT_EQ(OpenError(path), path + QStringLiteral(": No such file or directory"));
}

TEST_F(HidKeyboardTest, NodeThatIsNoHidrawIsRefused) {
    const QString path = PlainFile(QFile::ReadOwner | QFile::WriteOwner);
    // The owner may read and write the file, so the open itself gets through; it is the hidraw
    // request that a plain file cannot answer.
    EXPECT_EQ(OpenError(path), path + QStringLiteral(": Inappropriate ioctl for device"));
}

TEST_F(HidKeyboardTest, NodeWithoutPermissionNamesTheUdevRule) {
    // Open to its owner (root) only, like a hidraw node without the rule; the directories
    // on the way stay open to all.
    QFile::setPermissions(dir_.path(), QFile::Permissions(0x7555));
    QFile::setPermissions(NodeDir(), QFile::Permissions(0x7555));
    // Created here and opened to everyone, because the child has to make its lock file in it;
    // otherwise it could fail at the lock before it gets to the node.
    QDir().mkpath(LockDir());
    QFile::setPermissions(LockDir(), QFile::Permissions(0x7777));
    const QString path = PlainFile(QFile::ReadOwner | QFile::WriteOwner);

    // Runs as nobody because root passes over permission bits and would open the file regardless.
    // The child hands the error text back as its report.
    const QString message = TChildProcess::Run([&] { return OpenError(path); }, true);
    EXPECT_THAT(message.toStdString(), HasSubstr(path.toStdString() + ": Permission denied"));
    EXPECT_THAT(message.toStdString(), HasSubstr("70-tastix-keyboards.rules"));
    EXPECT_THAT(message.toStdString(),
                HasSubstr("sudo install -m 644 data/udev/70-tastix-keyboards.rules "
                          "/etc/udev/rules.d/"));
    EXPECT_THAT(message.toStdString(), HasSubstr("udevadm trigger"));
}

TEST_F(HidKeyboardTest, NamesComeFromThePath) {
    const QString path = QStringLiteral("/dev/hidraw3");
    THidKeyboard keyboard(4, path, QString(), LockDir());
    EXPECT_EQ(keyboard.GetID(), 4);
    EXPECT_EQ(keyboard.GetName(), path);
    EXPECT_EQ(keyboard.GetPath(), path);
    // With no product name given, the display name is made from the path; the second keyboard
    // shows that a given name replaces it entirely.
    EXPECT_EQ(keyboard.GetDisplayName(), QStringLiteral("USB keyboard (/dev/hidraw3)"));
    EXPECT_EQ(
        THidKeyboard(5, path, QStringLiteral("POS Keyboard KB64"), LockDir()).GetDisplayName(),
        QStringLiteral("POS Keyboard KB64"));

    // The name follows the new path, while the identifier belongs to the place in the list and
    // stays.
    keyboard.SetPath(QStringLiteral("/dev/hidraw4"));
    EXPECT_EQ(keyboard.GetName(), QStringLiteral("/dev/hidraw4"));
    EXPECT_EQ(keyboard.GetID(), 4);
}

TEST_F(HidKeyboardTest, EmptyFrameIsRefusedBeforeOpening) {
    // The node does not exist, so an attempt to open it would give the system's text for a missing
    // file. Getting "Empty data" proves that the frame is checked first.
    THidKeyboard keyboard(1, QStringLiteral("/nonexistent/hidraw0"), QString(), LockDir());
    EXPECT_EQ(ErrorOf<EKeyboardException>([&] { keyboard.SendFrame(QByteArray(), 3); }),
              QStringLiteral("Empty data"));
}

} // namespace
