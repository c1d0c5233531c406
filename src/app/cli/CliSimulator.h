#pragma once

#include "device/DeviceName.h"
#include "device/KeyboardDevice.h"
#include "sim/SimState.h"

#include <QString>
#include <memory>

class TKeyboardSimulator;

// The in-process keyboard of "--device sim" and "--device sim:FILE". With a file, the keyboard
// is loaded from it (a new one when it does not exist yet) and saved back after the command,
// so separate runs see the same keyboard.
class TCliSimulator {
public:
    // Without a file, or with a new one: a new keyboard of the model.
    TCliSimulator(const TDeviceName& name, const TSimModel& model);
    ~TCliSimulator();

    IKeyboardDevicePtr MakeDevice(int id);
    // Writes the keyboard back to its file, when it has one.
    void Save() const;
    const QString& FileName() const { return fileName_; }
    TKeyboardSimulator& Simulator() const { return *simulator_; }

private:
    QString fileName_;
    std::shared_ptr<TKeyboardSimulator> simulator_;
};
