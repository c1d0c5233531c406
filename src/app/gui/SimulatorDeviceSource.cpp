/*
 * Puts a simulated keyboard behind the devices of another source. PS/2 creation is passed straight
 * on, while FillDevices lets the wrapped source fill the list first and then appends the simulated
 * entry.
 */
#include "app/gui/SimulatorDeviceSource.h"

#include "device/KeyboardDevices.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "sim/SimState.h"

TSimulatorDeviceSource::TSimulatorDeviceSource(IDeviceSourcePtr system)
    : system_(std::move(system)), simulator_(std::make_shared<TKeyboardSimulator>()) {}

IKeyboardDevicePtr TSimulatorDeviceSource::CreatePS2Device(TKeyboardDevices& devices) {
    return system_->CreatePS2Device(devices);
}

void TSimulatorDeviceSource::SetModel(const TSimModel& model) {
    // Replaces the state inside the existing simulator, so keyboards already built on it share the
    // change.
    simulator_->SetState(TSimState::Default(model));
}

void TSimulatorDeviceSource::FillDevices(TKeyboardDevices& devices) {
    system_->FillDevices(devices);
    // Each fill makes a new device object around the same simulator.
    devices.Add(std::make_shared<TSimKeyboard>(simulator_, devices.NextID()));
}
