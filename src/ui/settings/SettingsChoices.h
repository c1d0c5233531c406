#pragma once

#include <QList>
#include <QString>

class TKeyboards;

// One entry of a settings list: what the user reads and the identifier it stands for.
struct TSettingsChoice {
    QString Text;
    int ID = 0;
    bool operator==(const TSettingsChoice&) const = default;
};

// The device side of the settings dialog: the keyboard manager's device list.
class ISettingsDevices {
public:
    virtual ~ISettingsDevices() = default;
    virtual QList<TSettingsChoice> DeviceList() = 0;
    virtual int CurrentDeviceID() = 0;
    // Rescans the system's keyboards.
    virtual void UpdateDevices() = 0;
    virtual void SelectDevice(int id) = 0;
};

// Every loaded keyboard definition by name, tied to its identifier.
QList<TSettingsChoice> KeyboardChoices(const TKeyboards& keyboards);
