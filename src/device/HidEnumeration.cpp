/*
 * Walks hidapi's linked list of one USB vendor's devices and copies path and product name into Qt
 * strings, keeping the first entry of each path.
 */
#include "device/HidEnumeration.h"

#include "device/HidKeyboard.h"
#include "device/HidLibrary.h"

#include <QFile>
#include <hidapi.h>

QList<THidDeviceEntry> EnumerateHidKeyboards() {
    HidLibrary::Init();
    QList<THidDeviceEntry> entries;
    hid_device_info* const first = hid_enumerate(THidKeyboard::VendorID, 0);
    // hidapi lists a node once per top-level collection.
    for (const hid_device_info* info = first; info; info = info->next) {
        THidDeviceEntry entry;
        entry.Path = QFile::decodeName(info->path);
        if (info->product_string)
            entry.ProductName = QString::fromWCharArray(info->product_string).trimmed();
        const bool listed =
            std::any_of(entries.begin(), entries.end(),
                        [&](const THidDeviceEntry& e) { return e.Path == entry.Path; });
        if (!listed)
            entries.append(entry);
    }
    // The entries hold their own copies of the strings, so hidapi's list can go here.
    hid_free_enumeration(first);
    return entries;
}
