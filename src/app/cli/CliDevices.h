#pragma once

#include "device/KeyboardDevice.h"

#include <QStringList>
#include <memory>
#include <vector>

class TCliContext;
class TCliSimulator;
class TKeyboardManager;

// The keyboards a command works on at once: each --device text, and with `all` every keyboard
// in the device list (the PS/2 entry only when its node exists). Builds the context's manager,
// so it comes before the command's first use of it.
class TCliDevices {
public:
    TCliDevices(TCliContext& context, const QStringList& deviceTexts, bool all);
    ~TCliDevices();
    TCliDevices(const TCliDevices&) = delete;
    TCliDevices& operator=(const TCliDevices&) = delete;

    TKeyboardManager& Manager() const { return manager_; }
    const std::vector<IKeyboardDevicePtr>& Devices() const { return devices_; }
    // Writes simulated keyboards back to their files; a failure is a warning.
    void SaveSimulators() const;

private:
    TKeyboardManager& Prepare(const QStringList& deviceTexts);

    TCliContext& context_;
    std::vector<std::unique_ptr<TCliSimulator>> simulators_;
    TKeyboardManager& manager_;
    std::vector<IKeyboardDevicePtr> devices_;
};
