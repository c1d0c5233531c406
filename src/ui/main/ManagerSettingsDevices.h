#pragma once

#include "ui/settings/SettingsChoices.h"

class TKeyboardManager;

// The settings dialog's device page on the keyboard manager's device list.
class TManagerSettingsDevices : public ISettingsDevices {
public:
    explicit TManagerSettingsDevices(TKeyboardManager& manager) : manager_(manager) {}

    QList<TSettingsChoice> DeviceList() override;
    int CurrentDeviceID() override;
    void UpdateDevices() override;
    void SelectDevice(int id) override;

private:
    TKeyboardManager& manager_;
};
