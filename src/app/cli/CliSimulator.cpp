#include "app/cli/CliSimulator.h"

#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"

#include <QFileInfo>

TCliSimulator::TCliSimulator(const TDeviceName& name)
    : fileName_(name.Path), simulator_(std::make_shared<TKeyboardSimulator>()) {
    if (!fileName_.isEmpty() && QFileInfo::exists(fileName_))
        simulator_->LoadState(fileName_);
    else
        simulator_->SetState(NewKeyboard());
}

TCliSimulator::~TCliSimulator() = default;

TSimState TCliSimulator::NewKeyboard() {
    TSimState state = TSimState::Default();
    state.ProgramInfo = {.MajorVersion = 3,
                         .MinorVersion = 0,
                         .MemSize = NewMemorySize,
                         .Model = 1,
                         .LayerCount = 4,
                         .Track1 = true,
                         .Track2 = true,
                         .Track3 = true,
                         .PosCount = 6,
                         .KeyCount = std::nullopt};
    // The loader reports the key count, the program does not.
    state.LoaderInfo = state.ProgramInfo;
    state.LoaderInfo.MajorVersion = 2;
    state.LoaderInfo.MinorVersion = 6;
    state.LoaderInfo.KeyCount = 64;
    state.LayoutMemory = QByteArray(NewMemorySize, '\0');
    state.ProgramMemory.resize(NewMemorySize, '\0');
    return state;
}

IKeyboardDevicePtr TCliSimulator::MakeDevice(int id) {
    auto device = std::make_shared<TSimKeyboard>(simulator_, id);
    device->SetPath(fileName_.isEmpty() ? QStringLiteral("sim")
                                        : QStringLiteral("sim:") + fileName_);
    return device;
}

void TCliSimulator::Save() const {
    if (!fileName_.isEmpty())
        simulator_->SaveState(fileName_);
}
