#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// A way to reach one keyboard (USB HID, PS/2, the simulator): one request frame out, one
// answer frame back. Shared by the device list, the driver and the manager.
class IKeyboardDevice {
public:
    virtual ~IKeyboardDevice() = default;

    // Opens the connection if not open yet; raises EKeyboardException when the device cannot
    // be opened or is in use.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual int GetID() const = 0;
    virtual QString GetDisplayName() const = 0;
    virtual uint8_t GetIndicators() const = 0;
    // The key under which a device is found again after the list is rebuilt.
    virtual QString GetName() const = 0;
    virtual QString GetPath() const = 0;
    virtual void SetIndicators(uint8_t flags) = 0;
    virtual void SetPath(const QString& path) = 0;
    // One request/answer exchange; raises EKeyboardException (or another error) on failure.
    virtual QByteArray SendFrame(const QByteArray& request, int attempts) = 0;
};

using IKeyboardDevicePtr = std::shared_ptr<IKeyboardDevice>;
