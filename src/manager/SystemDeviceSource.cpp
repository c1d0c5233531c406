/*
 * Supplies keyboards from the paths in the application settings: a single PS/2 keyboard on
 * request, or a whole device list brought up to date by UpdateKeyboardDevices. The settings are
 * read at each call, not at construction, so a changed path counts from the next call on.
 */
#include "device/DeviceList.h"
#include "device/PS2Keyboard.h"
#include "manager/DeviceSource.h"
#include "support/AppSettings.h"

namespace {

class TSystemDeviceSource : public IDeviceSource {
public:
    TSystemDeviceSource(const TAppSettings& settings, TLogFile& log, TSystemDeviceOptions options)
        : settings_(settings), log_(log), options_(std::move(options)) {}

    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        // The list only supplies the ID; the keyboard is returned without being added here.
        auto keyboard = std::make_shared<TPS2Keyboard>(devices.NextID(), settings_.PS2DevicePath());
        keyboard->SetLog(&log_);
        return keyboard;
    }

    void FillDevices(TKeyboardDevices& devices) override {
        TDeviceSources sources;
        sources.PS2NodePath = settings_.PS2DevicePath();
        sources.Names = settings_.DevicePaths() + options_.Names;
        sources.MakeSimulated = options_.MakeSimulated;
        UpdateKeyboardDevices(devices, sources, log_);
    }

private:
    // Settings and log are held by reference and must outlive every shared pointer to this source.
    const TAppSettings& settings_;
    TLogFile& log_;
    TSystemDeviceOptions options_;
};

} // namespace

IDeviceSourcePtr SystemDeviceSource(const TAppSettings& settings, TLogFile& log,
                                    TSystemDeviceOptions options) {
    return std::make_shared<TSystemDeviceSource>(settings, log, std::move(options));
}
