#pragma once

#include <QString>
#include <optional>

// How a user names a keyboard on the command line and in the "DevicePaths" setting: a
// number in the device list, a hidraw node path, "ps2" or "ps2:PATH", "sim" or "sim:FILE".
struct TDeviceName {
    enum TKind { dkListNumber, dkHidPath, dkPS2, dkSim };

    TKind Kind = dkHidPath;
    // dkListNumber: the 1-based position in the device list.
    int Number = 0;
    // dkHidPath: the node; dkPS2: the control node, empty for the configured one;
    // dkSim: the state file, empty for a keyboard kept in memory only.
    QString Path;

    // None for blank text. The words are case-insensitive; node paths are made absolute.
    static std::optional<TDeviceName> Parse(const QString& text);

    bool operator==(const TDeviceName&) const = default;
};
