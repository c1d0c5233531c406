/*
 * Rebuilds the device list from the configured PS/2 node, the enumerated HID nodes and the user's
 * names, in that order. A TDeviceListBuilder does the adding, and its PS/2 and HID paths look each
 * name up in the list before adding, so the earlier source wins. HID nodes are also opened once on
 * a throwaway object, and the result decides whether a listed keyboard is made. Keyboards that are
 * added keep a pointer to the log.
 */
#include "device/DeviceList.h"

#include "device/DeviceAccess.h"
#include "device/HidKeyboard.h"
#include "device/PS2Keyboard.h"
#include "support/LogFile.h"

namespace {

class TDeviceListBuilder {
public:
    TDeviceListBuilder(TKeyboardDevices& devices, const TDeviceSources& sources, TLogFile& log)
        : devices_(devices), sources_(sources), log_(log) {}

    void AddPS2(const QString& nodePath) {
        // The keyboard is built first because the duplicate test needs the name it gives itself,
        // which is not simply the node path.
        auto keyboard =
            std::make_shared<TPS2Keyboard>(devices_.NextID(), nodePath, sources_.LockDir);
        if (devices_.FindByName(keyboard->GetName()))
            return;
        keyboard->SetLog(&log_);
        devices_.Add(keyboard);
    }

    // checkVendor is false for enumerated nodes and true for paths typed by the user, which may
    // point at any HID device.
    void AddHid(const QString& path, const QString& productName, bool checkVendor) {
        if (devices_.FindByName(path))
            return;
        // The probe has the placeholder identifier 0 and never enters the list; the keyboard added
        // below takes its identifier from the list.
        THidKeyboard probe(0, path, productName, sources_.LockDir);
        probe.SetLog(&log_);
        try {
            probe.Open();
            if (checkVendor && probe.DeviceVendorID() != THidKeyboard::VendorID)
                throw EKeyboardException(
                    QStringLiteral("%1: not a keyboard of vendor 04B4").arg(path));
            probe.Close();
        } catch (const ENoPermission& e) {
            // ENoPermission derives from EKeyboardException, so this handler must stand before the
            // general one. It does not return: control goes on to add the keyboard, with its
            // vendor unchecked.
            log_.Error(e.Message());
        } catch (const EKeyboardException& e) {
            log_.Error(e.Message());
            return;
        }
        auto keyboard = std::make_shared<THidKeyboard>(devices_.NextID(), path, probe.ProductName(),
                                                       sources_.LockDir);
        keyboard->SetLog(&log_);
        devices_.Add(keyboard);
    }

    void AddNamed(const QString& text) {
        const std::optional<TDeviceName> name = TDeviceName::Parse(text);
        if (!name)
            return;
        switch (name->Kind) {
        case TDeviceName::dkHidPath:
            AddHid(name->Path, QString(), true);
            break;
        case TDeviceName::dkPS2:
            // A bare "ps2" has an empty path and means the configured node, which
            // UpdateKeyboardDevices has already added, so it normally ends as a duplicate.
            AddPS2(name->Path.isEmpty() ? sources_.PS2NodePath : name->Path);
            break;
        case TDeviceName::dkSim:
            if (sources_.MakeSimulated)
                devices_.Add(sources_.MakeSimulated(*name, devices_.NextID()));
            else
                log_.Error(QStringLiteral("%1: no simulated keyboards here").arg(text));
            break;
        case TDeviceName::dkListNumber:
            log_.Error(QStringLiteral("%1: not a device path").arg(text));
            break;
        }
    }

private:
    TKeyboardDevices& devices_;
    const TDeviceSources& sources_;
    TLogFile& log_;
};

} // namespace

void UpdateKeyboardDevices(TKeyboardDevices& devices, const TDeviceSources& sources,
                           TLogFile& log) {
    devices.Clear();
    TDeviceListBuilder builder(devices, sources, log);
    builder.AddPS2(sources.PS2NodePath);
    if (sources.Enumerate)
        for (const THidDeviceEntry& entry : sources.Enumerate())
            builder.AddHid(entry.Path, entry.ProductName, false);
    for (const QString& name : sources.Names)
        builder.AddNamed(name);
}
