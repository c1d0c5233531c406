/*
 * Turns keyboard error codes into text and raises them as EDeviceError. Unlisted codes get a
 * general text, so callers always have something to show.
 */
#include "device/DeviceError.h"

QString GetDeviceErrorText(int64_t code) {
    switch (code) {
    case 0:
        return QStringLiteral("No error");
    case 4:
        return QStringLiteral("Invalid command parameter value");
    case 8:
        return QStringLiteral("Command is not supported by device");
    case 115:
        return QStringLiteral("Invalid keyboard state");
    default:
        return QStringLiteral("Unknown device error");
    }
}

void RaiseDeviceError(const QString& message, int64_t code) {
    throw EDeviceError(message, code);
}
