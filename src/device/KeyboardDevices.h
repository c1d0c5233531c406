#pragma once

#include "device/KeyboardDevice.h"

#include <QList>
#include <QString>

// The transports the user can choose from, in list order. It also hands out the device
// identifiers: 1, 2, 3, ... in creation order since the last Clear.
class TKeyboardDevices {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    IKeyboardDevicePtr Items(int index) const { return items_.at(index); }
    void Add(IKeyboardDevicePtr device);
    // Empties the list and starts the identifiers again at 1.
    void Clear();

    // The identifier for the next transport created for this list.
    int NextID() { return ++counter_; }

    IKeyboardDevicePtr FindByID(int id) const;
    // Letter case does not matter (device paths are found however they were typed).
    IKeyboardDevicePtr FindByName(const QString& name) const;

private:
    QList<IKeyboardDevicePtr> items_;
    int counter_ = 0;
};
