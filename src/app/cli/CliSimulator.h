#pragma once

#include "device/DeviceName.h"
#include "device/KeyboardDevice.h"

#include <QString>
#include <memory>

class TKeyboardSimulator;
struct TSimState;

// The in-process keyboard of "--device sim" and "--device sim:FILE". With a file, the keyboard
// is loaded from it (a new one when it does not exist yet) and saved back after the command,
// so separate runs see the same keyboard.
class TCliSimulator {
public:
    // Layout memory of a new keyboard: room for the largest layout of its model.
    static constexpr uint16_t NewMemorySize = 32768;

    explicit TCliSimulator(const TDeviceName& name);
    ~TCliSimulator();

    // A KB-64 (model 1): 64 keys, four layers, six key lock positions, three tracks; program
    // 3.0, loader 2.6, NewMemorySize bytes of empty layout memory.
    static TSimState NewKeyboard();

    IKeyboardDevicePtr MakeDevice(int id);
    // Writes the keyboard back to its file, when it has one.
    void Save() const;
    const QString& FileName() const { return fileName_; }
    TKeyboardSimulator& Simulator() const { return *simulator_; }

private:
    QString fileName_;
    std::shared_ptr<TKeyboardSimulator> simulator_;
};
