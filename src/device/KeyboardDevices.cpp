/*
 * Keeps the transports in insertion order and searches them from the front, so of two with the
 * same identifier or name the one added first is found; no match gives null.
 */
#include "device/KeyboardDevices.h"

void TKeyboardDevices::Add(IKeyboardDevicePtr device) {
    items_.append(std::move(device));
}

void TKeyboardDevices::Clear() {
    items_.clear();
    counter_ = 0;
}

IKeyboardDevicePtr TKeyboardDevices::FindByID(int id) const {
    for (const IKeyboardDevicePtr& device : items_)
        if (device->GetID() == id)
            return device;
    return nullptr;
}

IKeyboardDevicePtr TKeyboardDevices::FindByName(const QString& name) const {
    for (const IKeyboardDevicePtr& device : items_)
        if (device->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return device;
    return nullptr;
}
