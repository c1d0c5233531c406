#pragma once

#include "device/DeviceClock.h"
#include "device/HidIdentity.h"
#include "device/KeyboardDevice.h"

#include <QMutex>
#include <memory>
#include <optional>

class TDeviceLock;
class TLogFile;
struct hid_device_;

// A USB keyboard reached through its hidraw node: request frames go out as HID feature
// reports of F bytes (F read from the device's report descriptor), answers come back the
// same way. Opens on first use and holds the device's lock until closed. Once it has been
// open, it is found again by its identity, on whatever node it comes back after a restart.
// Not for two threads at once, except that the names may be read while another thread
// exchanges frames.
class THidKeyboard : public IKeyboardDevice {
public:
    static constexpr uint16_t VendorID = 0x04B4;
    // How long a keyboard that left the bus (it restarts into its other application, or was
    // unplugged) is waited for before its error is reported: the driver's mode time-out.
    static constexpr int DefaultReconnectTimeout = 3000;
    static constexpr int ReconnectPollInterval = 100;

    // productName: what the system listed for the device, empty when unknown.
    THidKeyboard(int id, const QString& path, const QString& productName = {},
                 const QString& lockDir = {});
    ~THidKeyboard() override;

    // The first opening opens the node named; later ones open the node where the keyboard is
    // now, and wait up to the reconnect time while it is on none.
    void Open() override;
    void Close() override;
    int GetID() const override { return id_; }
    // The product string, else the device's name, else "USB keyboard (<path>)".
    QString GetDisplayName() const override;
    uint8_t GetIndicators() const override;
    QString GetName() const override { return GetPath(); }
    QString GetPath() const override;
    void SetIndicators(uint8_t flags) override;
    void SetPath(const QString& path) override;
    QByteArray SendFrame(const QByteArray& request, int attempts) override;

    bool IsOpen() const { return device_ != nullptr; }
    // The product string, empty while unknown (the system has none for the node).
    QString ProductName() const;
    // F: the feature report length with the report ID byte; read when the device opens.
    int FeatureReportLength() const { return reportLength_; }
    // The vendor the device reports; read when it opens.
    uint16_t DeviceVendorID() const { return vendorID_; }

    void SetReconnectTimeout(int ms) { reconnectTimeout_ = ms; }
    void SetClock(std::shared_ptr<IDeviceClock> clock) { clock_ = std::move(clock); }
    // The process-wide log unless set; the log must outlive the keyboard.
    void SetLog(TLogFile* log) { log_ = log; }

private:
    TLogFile& Log() const;
    // Reads F and the vendor through the node itself (hidapi offers neither on hidraw).
    THidIdentity DescribeNode(const QString& path);
    void OpenPath();
    void OpenLocked(const QString& path);
    // Follows the keyboard to the node it came back under.
    void MoveTo(const QString& path);
    void SendReport(const QByteArray& buffer);
    QByteArray GetReport();
    // A failed HID call: reopens a device that went away, then raises the system's text.
    [[noreturn]] void Fail(int error);
    void Reconnect();

    const int id_;
    const QString lockDir_;
    mutable QMutex namesMutex_; // path_ and productName_
    QString path_;
    QString productName_;
    std::unique_ptr<TDeviceLock> lock_;
    hid_device_* device_ = nullptr;
    int reportLength_ = 0;
    uint16_t vendorID_ = 0;
    // The keyboard last opened, so that it is found again.
    std::optional<THidIdentity> identity_;
    QString rawName_;
    int lastOpenError_ = 0;
    int reconnectTimeout_ = DefaultReconnectTimeout;
    std::shared_ptr<IDeviceClock> clock_;
    TLogFile* log_ = nullptr;
};
