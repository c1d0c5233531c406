// The device list, the current device, the busy mark and the short direct commands.
#include "device/KeyboardDriver.h"
#include "manager/KeyboardManager.h"
#include "model/Notes.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

void TKeyboardManager::CreatePS2Device() {
    ps2Device_ = deviceSource_->CreatePS2Device(*devices_);
    devices_->Add(ps2Device_);
    // The driver gets its device from UpdateDevices.
    currentDevice_ = ps2Device_;
}

QList<TDeviceListEntry> TKeyboardManager::GetDeviceList() const {
    QList<TDeviceListEntry> list;
    for (int i = 0; i < devices_->Count(); ++i) {
        const IKeyboardDevicePtr device = devices_->Items(i);
        list.append(
            {QStringLiteral("%1. %2").arg(i + 1).arg(device->GetDisplayName()), device->GetID()});
    }
    return list;
}

IKeyboardDevicePtr TKeyboardManager::CurrentDevice() const {
    return currentDevice_;
}

int TKeyboardManager::CurrentDeviceID() const {
    return currentDevice_ ? currentDevice_->GetID() : 0;
}

void TKeyboardManager::SelectDevice(int id) {
    if (IKeyboardDevicePtr device = devices_->FindByID(id))
        SetDevice(std::move(device));
}

void TKeyboardManager::SetDevice(IKeyboardDevicePtr device) {
    if (!device)
        return;
    currentDevice_ = device;
    driver_->SetDevice(device);
    settings_.SetDeviceName(device->GetDisplayName());
}

void TKeyboardManager::UpdateDevices() {
    log_.Debug(QStringLiteral("TKeyboardManager.UpdateDevices"));
    const QString selected = currentDevice_ ? currentDevice_->GetName() : QString();
    deviceSource_->FillDevices(*devices_);
    ps2Device_ = devices_->Count() > 0 ? devices_->Items(0) : nullptr;
    // A keyboard that went away leaves the PS/2 keyboard selected, for the driver too: it
    // would otherwise go on talking to a device no longer listed.
    IKeyboardDevicePtr device = devices_->FindByName(selected);
    SetDevice(device ? device : ps2Device_);
}

void TKeyboardManager::CheckNotBusy() const {
    std::lock_guard lock(stateMutex_);
    if (busy_)
        throw EError(QStringLiteral("Executing ") + operationName_);
}

void TKeyboardManager::BeginOperation(const QString& name) {
    std::lock_guard lock(stateMutex_);
    if (busy_)
        throw EError(QStringLiteral("Executing ") + operationName_);
    operationName_ = name;
    busy_ = true;
}

void TKeyboardManager::EndOperation() {
    std::lock_guard lock(stateMutex_);
    busy_ = false;
}

bool TKeyboardManager::Busy() const {
    std::lock_guard lock(stateMutex_);
    return busy_;
}

QString TKeyboardManager::OperationName() const {
    std::lock_guard lock(stateMutex_);
    return operationName_;
}

IKeyboardDriver& TKeyboardManager::Driver() const {
    return *driver_;
}

void TKeyboardManager::PlayNotes(const TNotes& notes) {
    driver_->PlayNotes(notes.GetBytes());
}

void TKeyboardManager::PlayNotesText(const QString& text) {
    TNotes notes;
    notes.SetText(text);
    PlayNotes(notes);
}

bool TKeyboardManager::IsFirmwareOutdated(const TDeviceInfo& programInfo) {
    return programInfo.MajorVersion < 2 ||
           (programInfo.MajorVersion == 2 && programInfo.MinorVersion < 8);
}

QString TKeyboardManager::FirmwareUpdateQuestion() {
    return QStringLiteral("Keyboard firmware need to be updated.\r\nUpdate it now?\r\n\r\n");
}

bool TKeyboardManager::NeedsFirmwareUpdate() {
    // A keyboard without a valid program has nothing to update: writing a layout is allowed.
    TKeyboardMode mode;
    driver_->TrySetProgramMode(mode);
    if (!mode.ProgramValid)
        return false;
    return IsFirmwareOutdated(driver_->GetProgramInfo());
}
