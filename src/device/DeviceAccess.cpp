/*
 * Sorts the errors of opening a device node and words them for the user. The permission text
 * starts with the plain system text and adds how to install the udev rule.
 */
#include "device/DeviceAccess.h"

#include <cerrno>

namespace DeviceAccess {

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

QString SystemErrorMessage(const QString& path, int error) {
    return QStringLiteral("%1: %2").arg(path, qt_error_string(error));
}

QString NoPermissionMessage(const QString& path, int error) {
    const QString rule = QString::fromLatin1(UdevRuleName);
    // The final arg() binds to the literal alone, before the "+", and fills both its %1 places; a
    // percent sign in the path is therefore left as it is.
    return SystemErrorMessage(path, error) +
           QStringLiteral(
               ".\nThe keyboard's device node is open to root only until the udev rule %1 "
               "gives the logged-in user access to the keyboards. Install it with Device, "
               "Install keyboard driver PS/2 (or \"tastix /install\" as root), or from the "
               "Tastix folder with\n"
               "  sudo install -m 644 data/udev/%1 /etc/udev/rules.d/ && "
               "sudo udevadm control --reload-rules && sudo udevadm trigger\n"
               "(scripts/run does this when run as root), then plug the keyboard in again.")
               .arg(rule);
}

} // namespace DeviceAccess
