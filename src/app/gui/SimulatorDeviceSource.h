#pragma once

#include "manager/DeviceSource.h"

class TKeyboardSimulator;
struct TSimModel;

// The keyboards another source finds, then the "Virtual keyboard": an in-process simulated
// keyboard, so that every device command can be tried without hardware.
class TSimulatorDeviceSource : public IDeviceSource {
public:
    // The virtual keyboard is a new KB-64 until SetModel.
    explicit TSimulatorDeviceSource(IDeviceSourcePtr system);
    // Makes it a new keyboard of that model; before the first device list.
    void SetModel(const TSimModel& model);

    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override;
    void FillDevices(TKeyboardDevices& devices) override;

private:
    IDeviceSourcePtr system_;
    // One keyboard for the whole run: what was written to it stays there.
    std::shared_ptr<TKeyboardSimulator> simulator_;
};
