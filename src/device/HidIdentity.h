#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What names one USB keyboard across its restarts, whatever hidraw node it comes back under:
// its vendor and product, and the USB port it hangs on or its serial number.
struct THidIdentity {
    uint16_t Vendor = 0;
    uint16_t Product = 0;
    QString Phys;   // the USB physical path (HIDIOCGRAWPHYS), e.g. "usb-0000:00:14.0-2/input0"
    QString Serial; // HIDIOCGRAWUNIQ; empty when the device has none

    // The same vendor and product on the same port, or with the same serial number. Without
    // either nothing tells two such keyboards apart: no other node matches.
    bool Matches(const THidIdentity& other) const;

    // Reads the identity of an open hidraw node; nothing when it is no hidraw node.
    static std::optional<THidIdentity> Read(int fd);
};

// Where the keyboard is now: `path` when that node is still the keyboard, or cannot be looked
// at (opening it then gives the reason), else another hidraw node of the same folder with the
// same identity; empty while it is nowhere.
QString FindHidNode(const QString& path, const THidIdentity& identity);
