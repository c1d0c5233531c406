#pragma once

#include "device/DeviceName.h"
#include "device/HidEnumeration.h"
#include "device/KeyboardDevices.h"

#include <functional>

class TLogFile;

// Where the device list comes from.
struct TDeviceSources {
    // The PS/2 control node (setting "PS2DevicePath").
    QString PS2NodePath;
    // Named keyboards (setting "DevicePaths", the command line), each added like a keyboard
    // found by the system. List numbers among them mean nothing here and are skipped.
    QStringList Names;
    // Builds "sim" and "sim:FILE" keyboards, which this layer cannot; without it such names
    // are logged and skipped.
    std::function<IKeyboardDevicePtr(const TDeviceName& name, int id)> MakeSimulated;
    // The vendor's hidraw nodes; the system's list unless replaced.
    std::function<QList<THidDeviceEntry>()> Enumerate = EnumerateHidKeyboards;
    // Where the device locks live; the runtime directory when empty.
    QString LockDir;
};

// Empties `devices` (restarting the identifiers) and fills it: the PS/2 keyboard first, then
// the USB keyboards the system lists, then the named keyboards, each path once. A USB
// keyboard is opened briefly to see that it can be used; one that fails (in use by another
// program, gone, no feature report, another vendor's) is logged and left out, except one the
// user may not open: it stays, so that using it explains the missing permission. The
// keyboards write their exchanges to `log`, which must outlive them. Close the keyboards of
// the old list first: one that this program holds open counts as in use and is left out.
void UpdateKeyboardDevices(TKeyboardDevices& devices, const TDeviceSources& sources, TLogFile& log);
