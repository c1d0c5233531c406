#pragma once

#include "device/DeviceError.h"

#include <QString>

// The user may not open a device node; the message says what to do about it.
class ENoPermission : public EKeyboardException {
public:
    using EKeyboardException::EKeyboardException;
};

// Device nodes and the errors of opening them.
namespace DeviceAccess {

// The udev rule shipped in data/udev/ that opens the vendor's hidraw nodes to the user.
inline constexpr char UdevRuleName[] = "70-tastix-keyboards.rules";

// Whether an errno of open() means the user may not use the node (as opposed to its absence).
bool IsPermissionError(int error);

// The text for a node the user may not open: the system's text, the udev rule and the
// command that installs it.
QString NoPermissionMessage(const QString& path, int error);

// "<path>: <the system's text for error>".
QString SystemErrorMessage(const QString& path, int error);

} // namespace DeviceAccess
