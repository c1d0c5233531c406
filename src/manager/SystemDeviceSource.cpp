// Interim until the PS/2 and USB transports land: a PS/2 entry that reports the missing
// filter driver, as the real transport does on a computer without it, and no USB keyboards.
#include "device/DeviceError.h"
#include "device/KeyboardDevices.h"
#include "manager/DeviceSource.h"

namespace {

class TMissingPS2Keyboard : public IKeyboardDevice {
public:
    explicit TMissingPS2Keyboard(int id) : id_(id) {}
    void Open() override {
        throw EKeyboardException(
            QStringLiteral("Keyboard driver is not installed.\r\nConnect PS/2 keyboard to PC, "
                           "install driver and reboot."));
    }
    void Close() override {}
    int GetID() const override { return id_; }
    QString GetDisplayName() const override { return QStringLiteral("PS/2 keyboard by Morvena"); }
    uint8_t GetIndicators() const override { return 0; }
    QString GetName() const override { return GetDisplayName(); }
    QString GetPath() const override { return path_; }
    void SetIndicators(uint8_t) override {}
    void SetPath(const QString& path) override { path_ = path; }
    QByteArray SendFrame(const QByteArray&, int) override {
        Open();
        return {};
    }

private:
    int id_;
    QString path_;
};

class TSystemDeviceSource : public IDeviceSource {
public:
    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        return std::make_shared<TMissingPS2Keyboard>(devices.NextID());
    }
    void FillDevices(TKeyboardDevices& devices) override {
        devices.Clear();
        devices.Add(CreatePS2Device(devices));
    }
};

} // namespace

IDeviceSourcePtr SystemDeviceSource(const TAppSettings&) {
    return std::make_shared<TSystemDeviceSource>();
}
