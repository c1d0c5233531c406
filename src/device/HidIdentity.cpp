/*
 * Asks hidraw nodes who they are and uses the answer to find a keyboard whose node has changed.
 * FindHidNode tries the remembered path first, then the other nodes of its folder, opening each
 * just long enough to read an identity and compare it. errno carries the reason for a failed open
 * from IdentityAt to FindHidNode, so no call that may change it belongs between them.
 */
#include "device/HidIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int TextLength = 256;

QString ReadText(int fd, unsigned long command) {
    char text[TextLength] = {};
    if (::ioctl(fd, command, text) < 0)
        return {};
    // Keeps the text terminated even if the ioctl filled the whole buffer.
    text[TextLength - 1] = '\0';
    return QString::fromUtf8(text).trimmed();
}

// The identity of the node at path; nothing when it cannot be opened, with errno set.
std::optional<THidIdentity> IdentityAt(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<THidIdentity> identity = THidIdentity::Read(fd);
    ::close(fd);
    return identity;
}

bool IsAbsent(int error) {
    return error == ENOENT || error == ENODEV || error == ENXIO;
}

} // namespace

bool THidIdentity::Matches(const THidIdentity& other) const {
    if (Vendor != other.Vendor || Product != other.Product)
        return false;
    // An empty Phys or Serial does not count as equal, otherwise devices that report neither would
    // match each other.
    if (!Phys.isEmpty() && Phys == other.Phys)
        return true;
    return !Serial.isEmpty() && Serial == other.Serial;
}

std::optional<THidIdentity> THidIdentity::Read(int fd) {
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0)
        return std::nullopt;
    THidIdentity identity;
    identity.Vendor = static_cast<uint16_t>(info.vendor);
    identity.Product = static_cast<uint16_t>(info.product);
    identity.Phys = ReadText(fd, HIDIOCGRAWPHYS(TextLength));
    identity.Serial = ReadText(fd, HIDIOCGRAWUNIQ(TextLength));
    return identity;
}

QString FindHidNode(const QString& path, const THidIdentity& identity) {
    const std::optional<THidIdentity> here = IdentityAt(path);
    // EACCES, for example, returns path unchanged, while ENOENT goes on to the neighbouring nodes.
    if (here ? here->Matches(identity) : !IsAbsent(errno))
        return path;
    const QFileInfo node(path);
    const QDir folder = node.absoluteDir();
    // QDir::System is needed to list device nodes, which are not regular files.
    const QStringList names =
        folder.entryList({QStringLiteral("hidraw*")}, QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        if (name == node.fileName())
            continue;
        if (const std::optional<THidIdentity> other = IdentityAt(candidate);
            other && other->Matches(identity))
            return candidate;
    }
    return {};
}
