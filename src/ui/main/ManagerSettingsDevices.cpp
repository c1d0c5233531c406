/*
 * Hands each request on to the keyboard manager and keeps no list or selection of its own; device
 * entries are just repacked as choices of text and ID.
 */
#include "ui/main/ManagerSettingsDevices.h"

#include "manager/KeyboardManager.h"

QList<TSettingsChoice> TManagerSettingsDevices::DeviceList() {
    QList<TSettingsChoice> choices;
    for (const TDeviceListEntry& entry : manager_.GetDeviceList())
        choices.append({entry.Text, entry.ID});
    return choices;
}

int TManagerSettingsDevices::CurrentDeviceID() {
    return manager_.CurrentDeviceID();
}

void TManagerSettingsDevices::UpdateDevices() {
    manager_.UpdateDevices();
}

void TManagerSettingsDevices::SelectDevice(int id) {
    manager_.SelectDevice(id);
}
