// Reading and writing layouts, memory images and firmware files on the current keyboard.
#include "device/KeyboardDriver.h"
#include "formats/BinStream.h"
#include "manager/KeyboardManager.h"
#include "manager/LayoutBackups.h"
#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "support/AppSettings.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/ParserError.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Releases the busy mark when a file operation ends, however it ends.
class TBusyMark {
public:
    TBusyMark(TKeyboardManager& manager, const QString& name) : manager_(manager) {
        manager_.BeginOperation(name);
    }
    ~TBusyMark() { manager_.EndOperation(); }
    TBusyMark(const TBusyMark&) = delete;
    TBusyMark& operator=(const TBusyMark&) = delete;

private:
    TKeyboardManager& manager_;
};

QString ErrorText(const std::exception& e) {
    const auto* error = dynamic_cast<const EError*>(&e);
    return error ? error->Message() : QString::fromLocal8Bit(e.what());
}

// The size of a memory or firmware file to write; an empty one is refused before anything is
// written, as writing nothing would report success and leave the keyboard as it was.
qint64 SizeToWrite(const QString& fileName) {
    const qint64 size = QFileInfo(fileName).size();
    if (size == 0 && QFileInfo(fileName).isFile())
        throw EError(QStringLiteral("File %1 is empty: there is nothing to write").arg(fileName));
    return size;
}

[[noreturn]] void ImageTooLarge(qsizetype size, int memSize) {
    throw EError(QStringLiteral("Layout size is more than keyboard memory.\r\n"
                                "Layout size, bytes: %1.\r\n"
                                "Keyboard memory size, bytes: %2")
                     .arg(size)
                     .arg(memSize));
}

} // namespace

TDeviceInfo TKeyboardManager::UpdateLayout(TKBLayout& layout) {
    log_.Debug(QStringLiteral("TKeyboardManager.UpdateLayout.0"));
    const TDeviceInfo program = driver_->GetProgramInfo();
    const TDeviceInfo loader = driver_->GetLoaderInfo();
    SetDeviceInfo(layout, program, loader);
    log_.Debug(QStringLiteral("TKeyboardManager.UpdateLayout.1"));
    return loader;
}

void TKeyboardManager::SetDeviceInfo(TKBLayout& layout, const TDeviceInfo& program,
                                     const TDeviceInfo& loader) {
    layout.SetKeyCount(loader.KeyCount != 0 ? loader.KeyCount
                                            : layout.Keyboard().KeyDefs().Count());
    layout.SetProgramVersion(program.Version);
}

void TKeyboardManager::ReadLayout(TKBLayout& layout) {
    log_.Debug(QStringLiteral("TKeyboardManager.ReadLayout"));
    try {
        driver_->SetMode(amProgram, dmData);
        // A keyboard that does not report its key count may be of another model than the
        // layout's: the image tells its own.
        if (UpdateLayout(layout).KeyCount == 0)
            layout.SetKeyCount(0);
        CheckHasLayout();
        const QByteArray image = ReadMemory();
        GetBinFormat(GetLayoutVersion(image)).LoadFromText(layout, image);
        driver_->SetMode(amProgram, dmData);
    } catch (const EReadError&) {
        throw EError(QStringLiteral("Invalid layout format"));
    } catch (const EParserError&) {
        // The binary formats report their read errors as an invalid file.
        throw EError(QStringLiteral("Invalid layout format"));
    }
}

int TKeyboardManager::WriteLayout(TKBLayout& layout, bool refuse) {
    log_.Debug(QStringLiteral("TKeyboardManager.WriteLayout"));
    {
        std::lock_guard lock(stateMutex_);
        lastBackupFile_.clear();
    }
    // The program's report first, while the keyboard most likely runs it: asked for from the
    // loader it costs two more restarts.
    const TDeviceInfo info = driver_->GetProgramInfo();
    try {
        // Inside: a job stopped while the keyboard switches has sent the mode command.
        driver_->SetMode(amLoader, dmData);
        log_.Debug(QStringLiteral("TKeyboardManager.UpdateLayout.0"));
        const TDeviceInfo loader = driver_->GetLoaderInfo();
        if (refuse) {
            // Judged on the layout as given: SetDeviceInfo below fits it to this keyboard.
            const TWriteTarget target{true, info, info.KeyCount ? info.KeyCount : loader.KeyCount};
            if (QList<TWriteRefusal> refusals = WriteRefusals(layout, target); !refusals.isEmpty())
                throw EWriteRefused(std::move(refusals));
        }
        SetDeviceInfo(layout, info, loader);
        log_.Debug(QStringLiteral("TKeyboardManager.UpdateLayout.1"));
        const QByteArray image = GetBinFormat(layout.ProgramVersion()).SaveToText(layout);
        if (info.MemoryBytes() < image.size())
            ImageTooLarge(image.size(), info.MemoryBytes());
        const QByteArray held =
            settings_.BackupBeforeWrite() ? BackupLayout(info.MemoryBytes()) : QByteArray();
        WriteMemory(image, QStringLiteral("Writing layout"), info.MemoryBytes(), Unchanged(held));
        driver_->SetMode(amProgram, dmData);
        return static_cast<int>(image.size());
    } catch (const std::exception&) {
        RestoreProgramMode(QStringLiteral("TKeyboardManager.WriteLayout"));
        throw;
    }
}

void TKeyboardManager::RestoreProgramMode(const QString& operation) {
    restoringMode_ = true;
    const auto restored = qScopeGuard([this] { restoringMode_ = false; });
    try {
        // A keyboard stopped right after a mode command is still restarting.
        driver_->WaitForKeyboard(driver_->ModeTimeout());
        driver_->SetMode(amProgram, dmData);
    } catch (const std::exception& modeError) {
        log_.Error(operation + QStringLiteral(": ") + ErrorText(modeError));
    }
}

QByteArray TKeyboardManager::BackupLayout(int memSize) {
    const QByteArray first = ReadFirstBlock();
    if (!HoldsLayout(first))
        return {};
    // The image's own length when it is believable, else the whole memory: a damaged layout
    // is kept as it is.
    const int blockSize = driver_->GetBlockSize();
    const int wholeMemory = memSize / blockSize * blockSize;
    const int userData = static_cast<uint8_t>(first.at(0)) | static_cast<uint8_t>(first.at(1)) << 8;
    const int length =
        userData + 6 <= memSize ? driver_->ReadWord(static_cast<uint16_t>(userData + 4)) : 0;
    const QByteArray image = ReadBlocks(length > 0 && length <= memSize ? length : wholeMemory,
                                        QStringLiteral("Reading layout"), first);

    const QString deviceName = currentDevice_ ? currentDevice_->GetDisplayName() : QString();
    const QString fileName = TLayoutBackups(BackupDir(), BackupsKept).Save(deviceName, image);
    log_.Write(QStringLiteral("Layout backup saved to ") + fileName);
    std::lock_guard lock(stateMutex_);
    lastBackupFile_ = fileName;
    return image;
}

QByteArray TKeyboardManager::Unchanged(const QByteArray& held) const {
    // Pages are spared only when what is written is read back: the read-back then covers
    // every page written, and the backup's read every page that was not.
    return settings_.VerifyAfterWrite() ? held : QByteArray();
}

QString TKeyboardManager::BackupDir() const {
    std::lock_guard lock(stateMutex_);
    return backupDir_.isEmpty() ? TLayoutBackups::DefaultDir() : backupDir_;
}

void TKeyboardManager::SetBackupDir(const QString& dir) {
    std::lock_guard lock(stateMutex_);
    backupDir_ = dir;
}

QString TKeyboardManager::LastBackupFile() const {
    std::lock_guard lock(stateMutex_);
    return lastBackupFile_;
}

void TKeyboardManager::ReadFullMemoryToFile(const QString& fileName, const QString& operationName,
                                            TDataMode dataMode) {
    TBusyMark busy(*this, operationName);
    try {
        SetFileName(fileName);
        driver_->SetDataMode(dataMode);
        // The file is written once everything else has worked, in one step: a failed or
        // cancelled read leaves no file, partial or whole.
        const QByteArray data = ReadFullMemory();
        driver_->SetDataMode(dmData);
        WriteFileAtomically(fileName, data);
    } catch (const std::exception&) {
        try {
            driver_->SetDataMode(dmData);
        } catch (const std::exception& modeError) {
            log_.Error(QStringLiteral("TKeyboardManager.SetDataMode: ") + ErrorText(modeError));
        }
        throw;
    }
}

void TKeyboardManager::ReadMemoryFile(const QString& fileName) {
    log_.Debug(QStringLiteral("TKeyboardManager.ReadMemoryFile"));
    ReadFullMemoryToFile(fileName, ReadMemoryFileName, dmData);
}

void TKeyboardManager::ReadFirmwareFile(const QString& fileName) {
    log_.Debug(QStringLiteral("TKeyboardManager.ReadFirmwareFile"));
    ReadFullMemoryToFile(fileName, ReadFirmwareFileName, dmProgram);
}

void TKeyboardManager::WriteFirmwareFile(const QString& fileName) {
    log_.Debug(QStringLiteral("TKeyboardManager.WriteFirmwareFile"));
    TBusyMark busy(*this, WriteFirmwareFileName);
    if (!QFileInfo::exists(fileName))
        throw EError(QStringLiteral("File %1 not found").arg(fileName));
    const qint64 size = SizeToWrite(fileName);
    SetFileName(fileName);
    // The keyboard stays in its loader with the program memory selected.
    driver_->SetMode(amLoader, dmProgram);
    // A program the keyboard cannot hold is refused before its first page is blanked.
    const TDeviceInfo info = driver_->GetDeviceInfo();
    if (size > info.MemoryBytes())
        throw EError(QStringLiteral("Firmware size is more than keyboard program memory.\r\n"
                                    "Firmware size, bytes: %1.\r\n"
                                    "Program memory size, bytes: %2")
                         .arg(size)
                         .arg(info.MemoryBytes()));
    WriteFileToMemory(fileName, QStringLiteral("Write program file"));
}

void TKeyboardManager::WriteMemoryFile(const QString& fileName) {
    log_.Debug(QStringLiteral("TKeyboardManager.WriteMemoryFile"));
    TBusyMark busy(*this, WriteMemoryFileName);
    {
        std::lock_guard lock(stateMutex_);
        lastBackupFile_.clear();
    }
    const qint64 size = SizeToWrite(fileName);
    SetFileName(fileName);
    driver_->SetMode(amLoader, dmData);
    // An image the keyboard cannot hold is refused before its first page is blanked.
    const TDeviceInfo info = driver_->GetDeviceInfo();
    if (size > MaxImageSize)
        throw EError(QStringLiteral("Layout size cannot exceed 65 kB!"));
    if (size > info.MemoryBytes())
        ImageTooLarge(size, info.MemoryBytes());
    const QByteArray held =
        size > 0 && settings_.BackupBeforeWrite() ? BackupLayout(info.MemoryBytes()) : QByteArray();
    WriteFileToMemory(fileName, QStringLiteral("Writing layout"), info.MemoryBytes(),
                      Unchanged(held));
    driver_->SetMode(amProgram, dmData);
}
