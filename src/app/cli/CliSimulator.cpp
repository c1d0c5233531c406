/*
 * Wraps one simulated keyboard, loading its state from an existing file or starting with the
 * model's default state.
 */
#include "app/cli/CliSimulator.h"

#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"

#include <QFileInfo>

TCliSimulator::TCliSimulator(const TDeviceName& name, const TSimModel& model)
    : fileName_(name.Path), simulator_(std::make_shared<TKeyboardSimulator>()) {
    if (!fileName_.isEmpty() && QFileInfo::exists(fileName_))
        simulator_->LoadState(fileName_);
    else
        simulator_->SetState(TSimState::Default(model));
}

TCliSimulator::~TCliSimulator() = default;

IKeyboardDevicePtr TCliSimulator::MakeDevice(int id) {
    auto device = std::make_shared<TSimKeyboard>(simulator_, id);
    // FindCliDevice() searches for exactly this text, so both have to change together.
    device->SetPath(fileName_.isEmpty() ? QStringLiteral("sim")
                                        : QStringLiteral("sim:") + fileName_);
    return device;
}

void TCliSimulator::Save() const {
    // Without a file the state is dropped when the simulator goes.
    if (!fileName_.isEmpty())
        simulator_->SaveState(fileName_);
}
