#pragma once

#include "device/KeyboardDevice.h"

class TAppSettings;
class TKeyboardDevices;

// How the manager fills its device list: the PS/2 transport it always lists first, then the
// other keyboards present. The program wires the system's keyboards; the command line and
// tests add simulated ones.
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

// The keyboards of this computer: the PS/2 control node of the settings, the vendor's USB
// keyboards and the nodes the "DevicePaths" setting names.
IDeviceSourcePtr SystemDeviceSource(const TAppSettings& settings);
