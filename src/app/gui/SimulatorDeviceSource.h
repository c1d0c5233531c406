#pragma once

#include "manager/DeviceSource.h"

class TKeyboardSimulator;

// The keyboards another source finds, then the "Virtual keyboard": an in-process simulated
// keyboard, so that every device command can be tried without hardware.
class TSimulatorDeviceSource : public IDeviceSource {
public:
    explicit TSimulatorDeviceSource(IDeviceSourcePtr system);

    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override;
    void FillDevices(TKeyboardDevices& devices) override;

private:
    IDeviceSourcePtr system_;
    // One keyboard for the whole run: what was written to it stays there.
    std::shared_ptr<TKeyboardSimulator> simulator_;
};
