#include "manager/FirmwareUpdate.h"

#include "device/KeyboardDriver.h"
#include "formats/LayoutFormat.h"
#include "manager/KeyboardManager.h"
#include "manager/LayoutBackups.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString ConvertLayoutName = QStringLiteral("converting layout");

// Holds the manager's busy mark for one step, however it ends.
class TBusyStep {
public:
    TBusyStep(TKeyboardManager& manager, const QString& name) : manager_(manager) {
        manager_.BeginOperation(name);
    }
    ~TBusyStep() { manager_.EndOperation(); }
    TBusyStep(const TBusyStep&) = delete;
    TBusyStep& operator=(const TBusyStep&) = delete;

private:
    TKeyboardManager& manager_;
};

QString ErrorText(const std::exception& e) {
    const auto* error = dynamic_cast<const EError*>(&e);
    return error ? error->Message() : QString::fromLocal8Bit(e.what());
}

// Decodes a layout image into a layout of its own, bound first to any model: the image names
// the one it was made for. Read errors are EError kinds.
std::unique_ptr<TKBLayout> DecodedLayout(TKeyboardManager& manager, const QByteArray& image) {
    auto layout = std::make_unique<TKBLayout>();
    layout->SetKeyboard(&manager.GetDefaultKeyboard());
    manager.GetBinFormat(manager.GetLayoutVersion(image)).LoadFromText(*layout, image);
    return layout;
}

// The failure of a step after the program was written, with what undoes the update.
EError UpdateFailure(const TFirmwareUpdate& update, const std::exception& error) {
    const QString text = ErrorText(error);
    if (update.BackupFile.isEmpty())
        return EError(text);
    return EError(text + QStringLiteral("\r\nThe program the keyboard held is kept in %1. To "
                                        "write it back:\r\ntastix-cli write-firmware "
                                        "--no-backup \"%1\"")
                             .arg(QDir::toNativeSeparators(update.BackupFile)));
}

// The program's version, and the program itself in the backups folder. A file the keyboard
// cannot take is refused first, so that no backup is made for an update that cannot start.
void KeepProgram(TKeyboardManager& manager, TFirmwareUpdate& update, qint64 size) {
    IKeyboardDriver& driver = manager.Driver();
    if (driver.ReadMode().ProgramValid)
        update.OldVersion = static_cast<quint16>(driver.GetProgramInfo().Version);
    driver.SetMode(amLoader, dmProgram);
    if (const int memory = driver.GetDeviceInfo().MemoryBytes(); size > memory)
        throw EError(QStringLiteral("Firmware size is more than keyboard program memory.\r\n"
                                    "Firmware size, bytes: %1.\r\n"
                                    "Program memory size, bytes: %2")
                         .arg(size)
                         .arg(memory));
    if (!manager.Settings().BackupBeforeWrite())
        return;
    const QByteArray program = manager.ReadFullMemory();
    const IKeyboardDevicePtr device = manager.CurrentDevice();
    update.BackupFile = TLayoutBackups(manager.BackupDir(), TKeyboardManager::BackupsKept,
                                       TLayoutBackups::ProgramExtension)
                            .Save(device ? device->GetDisplayName() : QString(), program);
    manager.Log().Write(QStringLiteral("Program backup saved to ") + update.BackupFile);
}

// Fails unless the layout the keyboard holds decodes and the program reports it intact.
void VerifyLayout(TKeyboardManager& manager, TFirmwareUpdate& update) {
    IKeyboardDriver& driver = manager.Driver();
    driver.SetMode(amLoader, dmData);
    DecodedLayout(manager, manager.ReadMemory());
    driver.SetMode(amProgram, dmData);
    if (!driver.ReadMode().LayoutValid)
        throw EError(QStringLiteral("The keyboard reports that its layout does not fit its "
                                    "program"));
    update.LayoutVerified = true;
}

// Starts the new program and reads the layout the keyboard holds.
void ReadLayoutAfterUpdate(TKeyboardManager& manager, TFirmwareUpdate& update) {
    IKeyboardDriver& driver = manager.Driver();
    // A program the loader cannot start fails here.
    driver.SetMode(amProgram, dmData);
    update.NewVersion = static_cast<quint16>(driver.GetDeviceInfo().Version);
    driver.SetMode(amLoader, dmData);
    const int memory = driver.GetDeviceInfo().MemoryBytes();
    const QByteArray first = driver.ReadMemory(0, static_cast<uint16_t>(driver.GetBlockSize()));
    const bool blank = std::all_of(first.begin(), first.end(), [](char c) { return c == '\0'; });
    // Only a layout whose length fits the memory and that decodes is carried over: whatever
    // else the memory holds is left as it is.
    const int userData = first.size() >= 2
                             ? static_cast<uint8_t>(first[0]) | static_cast<uint8_t>(first[1]) << 8
                             : 0;
    const int length =
        !blank && userData + 6 <= memory ? driver.ReadWord(static_cast<uint16_t>(userData + 4)) : 0;
    if (length > userData + 2 && length <= memory) {
        try {
            const QByteArray image = manager.ReadMemory();
            DecodedLayout(manager, image);
            update.Layout = image;
            update.LayoutVersion = manager.GetLayoutVersion(image);
            update.NeedsConversion = &manager.GetBinFormat(update.LayoutVersion) !=
                                     &manager.GetBinFormat(update.NewVersion);
        } catch (const EAbort&) {
            throw;
        } catch (const EError& error) {
            manager.Log().Write(QStringLiteral("The layout memory holds no layout to carry "
                                               "over: ") +
                                error.Message());
        }
    }
    driver.SetMode(amProgram, dmData);
}

} // namespace

TFirmwareUpdate UpdateFirmware(TKeyboardManager& manager, const QString& fileName) {
    manager.Log().Debug(QStringLiteral("UpdateFirmware"));
    // Nothing is read from a keyboard for a file that cannot be written.
    const QFileInfo file(fileName);
    if (!file.exists())
        throw EError(QStringLiteral("File %1 not found").arg(fileName));
    if (file.isFile() && file.size() == 0)
        throw EError(QStringLiteral("File %1 is empty: there is nothing to write").arg(fileName));
    TFirmwareUpdate update;
    update.ProgramFile = fileName;
    {
        const TBusyStep busy(manager, TKeyboardManager::WriteFirmwareFileName);
        KeepProgram(manager, update, file.size());
    }
    try {
        // From its first page on, the keyboard holds no whole program until the last one.
        manager.WriteFirmwareFile(fileName);
        const TBusyStep busy(manager, TKeyboardManager::WriteFirmwareFileName);
        ReadLayoutAfterUpdate(manager, update);
        if (!update.Layout.isEmpty() && !update.NeedsConversion)
            VerifyLayout(manager, update);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        throw UpdateFailure(update, error);
    }
    return update;
}

void ConvertLayout(TKeyboardManager& manager, TFirmwareUpdate& update) {
    manager.Log().Debug(QStringLiteral("ConvertLayout"));
    const TBusyStep busy(manager, ConvertLayoutName);
    IKeyboardDriver& driver = manager.Driver();
    try {
        const std::unique_ptr<TKBLayout> layout = DecodedLayout(manager, update.Layout);
        // The key slots and program version of this keyboard; it is in its loader then.
        const int memory = manager.UpdateLayout(*layout).MemoryBytes();
        const QByteArray image = manager.GetBinFormat(layout->ProgramVersion()).SaveToText(*layout);
        if (memory < image.size())
            throw EError(QStringLiteral("Layout size is more than keyboard memory.\r\n"
                                        "Layout size, bytes: %1.\r\n"
                                        "Keyboard memory size, bytes: %2")
                             .arg(image.size())
                             .arg(memory));
        manager.WriteMemory(image, QStringLiteral("Writing layout"), memory);
        driver.SetMode(amProgram, dmData);
        update.Layout = image;
        update.LayoutVersion = manager.GetLayoutVersion(image);
        update.NeedsConversion = false;
        update.LayoutConverted = true;
        VerifyLayout(manager, update);
    } catch (const std::exception& error) {
        // A keyboard left in its loader types nothing.
        try {
            driver.SetMode(amProgram, dmData);
        } catch (const std::exception& modeError) {
            manager.Log().Error(QStringLiteral("ConvertLayout: ") + ErrorText(modeError));
        }
        if (dynamic_cast<const EAbort*>(&error))
            throw;
        throw UpdateFailure(update, error);
    }
}

QString ProgramVersionText(quint16 version) {
    return QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF);
}

QString ImageFormatName(quint16 version) {
    // The image formats' version ranges: 3.0 from 0x020B, 2.8 from 0x0200.
    if (version >= 0x020B)
        return QStringLiteral("3.0");
    return version >= 0x0200 ? QStringLiteral("2.8") : QStringLiteral("1.3");
}
