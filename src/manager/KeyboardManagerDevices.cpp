// The device list, the current device, the busy mark and the short direct commands.
#include "device/KeyboardDriver.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/KeyLock.h"
#include "model/Keyboard.h"
#include "model/Layers.h"
#include "model/Notes.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFileInfo>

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
    // A keyboard this program holds open counts as in use and would be left out of the scan.
    if (currentDevice_)
        currentDevice_->Close();
    deviceSource_->FillDevices(*devices_);
    ps2Device_ = devices_->Count() > 0 ? devices_->Items(0) : nullptr;
    // The first scan takes the keyboard remembered from the last run; later ones keep the one
    // selected. One that is not there gives way to the first keyboard present, so that the
    // driver never goes on talking to a device no longer listed.
    IKeyboardDevicePtr device =
        devicesListed_ ? devices_->FindByName(selected) : FindByDisplayName(settings_.DeviceName());
    devicesListed_ = true;
    if (!device || !IsPresent(*device))
        device = FirstPresentDevice();
    SetDevice(device);
}

IKeyboardDevicePtr TKeyboardManager::FindByDisplayName(const QString& name) const {
    for (int i = 0; i < devices_->Count(); ++i) {
        if (devices_->Items(i)->GetDisplayName() == name)
            return devices_->Items(i);
    }
    return nullptr;
}

bool TKeyboardManager::IsPresent(const IKeyboardDevice& device) const {
    // Every other entry is a keyboard the scan found; the PS/2 entry is always listed, and is
    // only there when its control node is.
    return &device != ps2Device_.get() || QFileInfo::exists(device.GetPath());
}

IKeyboardDevicePtr TKeyboardManager::FirstPresentDevice() const {
    for (int i = 0; i < devices_->Count(); ++i) {
        if (IsPresent(*devices_->Items(i)))
            return devices_->Items(i);
    }
    return ps2Device_;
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

TWriteTarget TKeyboardManager::ReadWriteTarget() {
    TKeyboardMode mode;
    driver_->TrySetProgramMode(mode);
    TWriteTarget target;
    target.ProgramValid = mode.ProgramValid;
    target.Info = mode.ProgramValid ? driver_->GetProgramInfo() : driver_->GetDeviceInfo();
    target.KeyCount = target.Info.KeyCount;
    return target;
}

QList<TWriteRefusal> TKeyboardManager::WriteRefusals(TKBLayout& layout,
                                                     const TWriteTarget& target) const {
    QList<TWriteRefusal> refusals;
    if (!layout.IsValid())
        refusals.append({TWriteRefusal::rkLayoutErrors,
                         QStringLiteral("Layout has invalid scancode sequence.")});
    // A keyboard without a valid program has nothing to update: the layout comes first.
    if (target.ProgramValid && IsFirmwareOutdated(target.Info))
        refusals.append({TWriteRefusal::rkOldProgram,
                         QStringLiteral("Keyboard firmware need to be updated. The keyboard "
                                        "runs program %1; layouts need 2.8 or newer.")
                             .arg(target.Info.VersionText)});
    const TKeyboard& model = layout.Keyboard();
    const int keys = model.KeyDefs().Count();
    // A type no definition describes says nothing about the layout it takes.
    const bool otherType =
        target.Info.Model != model.ID() && keyboards_->FindByID(target.Info.Model);
    const bool fewerKeys = target.KeyCount > 0 && target.KeyCount < keys;
    if (otherType || fewerKeys) {
        // The model's short name: "KB-128" of "KB-128 with reader, 128 keys".
        QString text = QStringLiteral("The layout is for %1 (type %2, %3 keys); the keyboard "
                                      "reports type %4")
                           .arg(model.Name().section(QLatin1Char(' '), 0, 0))
                           .arg(model.ID())
                           .arg(keys)
                           .arg(target.Info.Model);
        if (target.KeyCount > 0)
            text += QStringLiteral(" with %1 keys").arg(target.KeyCount);
        if (fewerKeys)
            text += QStringLiteral(": keys beyond %1 are not written").arg(target.KeyCount);
        refusals.append({fewerKeys ? TWriteRefusal::rkFewerKeys : TWriteRefusal::rkOtherModel,
                         text + QLatin1Char('.')});
    }
    if (const int used = UsedKeyLockPositions(layout);
        target.Info.PosCount > 0 && used > target.Info.PosCount)
        refusals.append({TWriteRefusal::rkFewerPositions,
                         QStringLiteral("The layout uses %1 key lock positions; the keyboard "
                                        "reports %2: the others are not written.")
                             .arg(used)
                             .arg(target.Info.PosCount)});
    return refusals;
}

int TKeyboardManager::UsedKeyLockPositions(const TKBLayout& layout) {
    // Positions up to the last one that holds anything, on any layer.
    int used = 0;
    const TLayers& layers = *layout.Layers();
    for (int l = 0; l < layers.Count(); ++l) {
        const TKeyLock& lock = *layers.Items(l)->KeyLock();
        for (int p = lock.Count() - 1; p >= used; --p) {
            if (!lock.Items(p)->IsEmpty()) {
                used = p + 1;
                break;
            }
        }
    }
    return used;
}

QString WriteRefusalText(const QList<TWriteRefusal>& refusals) {
    QStringList texts;
    for (const TWriteRefusal& refusal : refusals)
        texts << refusal.Text;
    return texts.join(QLatin1Char('\n'));
}
