#pragma once

#include <QList>
#include <QString>

// One hidraw node of the keyboards' vendor as the system lists it.
struct THidDeviceEntry {
    QString Path;
    // Empty when the system knows none.
    QString ProductName;

    bool operator==(const THidDeviceEntry&) const = default;
};

// The vendor's hidraw nodes (vendor 0x04B4), one entry per node, in the system's order.
QList<THidDeviceEntry> EnumerateHidKeyboards();
