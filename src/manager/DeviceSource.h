#pragma once

#include "device/DeviceName.h"
#include "device/KeyboardDevice.h"

#include <QStringList>
#include <functional>

class TAppSettings;
class TKeyboardDevices;
class TLogFile;

// How the manager fills its device list: the PS/2 transport it always lists first, then the
// other keyboards present. The program wires the system's keyboards; tests put simulated ones
// in their place.
class IDeviceSource {
public:
    virtual ~IDeviceSource() = default;

    // A new PS/2 transport, identified by devices.NextID(), not yet in the list.
    virtual IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) = 0;
    // Empties the list (restarting the identifiers) and fills it anew: a new PS/2 transport
    // first, then every other keyboard found now.
    virtual void FillDevices(TKeyboardDevices& devices) = 0;
};

using IDeviceSourcePtr = std::shared_ptr<IDeviceSource>;

// What a program start adds to the system's keyboards.
struct TSystemDeviceOptions {
    // Keyboards named besides the "DevicePaths" setting (the command line's --device).
    QStringList Names;
    // Builds the "sim" and "sim:FILE" keyboards; without it such names are logged and left out.
    std::function<IKeyboardDevicePtr(const TDeviceName& name, int id)> MakeSimulated;
};

// The keyboards of this computer: the PS/2 keyboard behind the "PS2DevicePath" node, the
// vendor's USB keyboards, then the keyboards the "DevicePaths" setting and the options name.
// The settings are read at every fill; both objects must outlive the source.
IDeviceSourcePtr SystemDeviceSource(const TAppSettings& settings, TLogFile& log,
                                    TSystemDeviceOptions options = {});
