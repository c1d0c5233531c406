#pragma once

#include "device/KeyboardDevices.h"
#include "device/KeyboardTypes.h"
#include "formats/LayoutFormat.h"
#include "manager/DeviceSource.h"
#include "manager/WriteRefusal.h"
#include "model/CodeTable.h"
#include "model/KBLayouts.h"
#include "model/Keyboards.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

class TAppSettings;
class TKBLayout;
class TKeyboardDriver;
class TLogFile;
class TNotes;
class TProgress;

// One line of the device list: "%d. %s" of the position and the display name, and the
// device it stands for.
struct TDeviceListEntry {
    QString Text;
    int ID = 0;
};

// The one object through which the program reaches its data and its keyboards: code tables,
// keyboard model definitions, the layout format registries, every layout, the device list
// with the current device, and the device operations.
class TKeyboardManager {
public:
    // Largest image a 16-bit address reaches without wrapping over the first pages.
    static constexpr int MaxImageSize = 65536;
    static constexpr int BackupsKept = 50;

    // The data directory found for the executable (or the one set with SetProcessDataDir),
    // the process-wide settings, log and progress tracker, and the system's keyboards.
    // Nothing is loaded until LoadData.
    TKeyboardManager();
    // Explicit data directory, settings and log, for tests and the command line; the
    // process-wide progress tracker and the system's keyboards unless given.
    TKeyboardManager(QString dataDir, TAppSettings& settings, TLogFile& log,
                     IDeviceSourcePtr deviceSource = nullptr, TProgress* progress = nullptr);
    ~TKeyboardManager();

    TKeyboardManager(const TKeyboardManager&) = delete;
    TKeyboardManager& operator=(const TKeyboardManager&) = delete;

    // The data directory the process-wide manager reads (the --data option); empty for the
    // usual places. Takes effect only before the manager's first use.
    static void SetProcessDataDir(const QString& dataDir);
    // What the process-wide manager adds to the system's keyboards (the program started with
    // its simulator: the name "sim" and the builder of the "Virtual keyboard"). Takes effect
    // only before the manager's first use.
    static void SetProcessDeviceOptions(TSystemDeviceOptions options);

    // Start-up data: code tables (the built-in ones when the file cannot be read), the
    // merged table that every scan-code lookup uses, and the keyboard definitions.
    void LoadData();
    void LoadCodeTables();
    // Read errors are logged; with reraise they also reach the caller.
    void LoadKeyboards(const QString& path, bool reraise);
    QString GetStdCodesPath() const;
    QString GetKeyboardPath() const;
    const QString& DataDir() const { return dataDir_; }

    // The model of the "KeyboardID" setting, else the first one loaded.
    TKeyboard& GetDefaultKeyboard() const;

    // A new layout owned by Layouts and bound to the default model.
    TKBLayout* CreateLayout();
    // Loads the file with the open format at index (the file dialog's filter, from 0).
    void OpenLayout(TKBLayout& layout, int index, const QString& fileName);
    // Saves with the save format at index.
    void SaveLayout(TKBLayout& layout, int index, const QString& fileName);
    QString GetOpenFilter() const { return openFormats_->GetFilters(); }
    QString GetSaveFilter() const { return saveFormats_->GetFilters(); }
    // Remembers the file and its directory, where the next file dialog starts.
    void SetFileName(const QString& fileName);

    // The whole layout as clipboard text (the XML layout file's bytes) and back.
    QByteArray LayoutToText(TKBLayout& layout);
    void LayoutFromText(TKBLayout& layout, const QByteArray& text);
    // Pastes the selected block of the layout that text holds into the layout's selection;
    // the target's observers are called once.
    void Paste(TKBLayout& layout, const QByteArray& text);
    // The source's selected block, anchored at the target selection's top-left cell and
    // clipped to the target selection, copied on every layer of the source.
    static void PasteLayout(const TKBLayout& source, TKBLayout& target);
    static void CopyKeys(const TKBLayout& source, TKBLayout& target, int layerIndex);

    // Every key types its own number in square brackets. Rewrites the key positions of the
    // layout's model in place, row by row in definition order.
    void FillTestLayout(TKBLayout& layout);
    // Repaints every view: calls NotifyChange on every layout.
    void NotifyLayouts();

    // The binary format for a keyboard program version: the first that serves it, else the
    // last one (the 1.3 image).
    TKBLayoutFormat& GetBinFormat(quint16 version);

    // Devices. The list always starts with the PS/2 transport.
    QList<TDeviceListEntry> GetDeviceList() const;
    // 0 when there is no current device.
    int CurrentDeviceID() const;
    // Makes the device with that identifier current; an unknown one changes nothing.
    void SelectDevice(int id);
    // Hands the device to the driver and remembers its name in the "DeviceName" setting.
    void SetDevice(IKeyboardDevicePtr device);
    // Rebuilds the list; the keyboard selected before (at the first call: the one the
    // "DeviceName" setting remembers) stays selected when it is still there, else the first
    // keyboard present is.
    void UpdateDevices();

    // The file operations' names, which the busy mark shows.
    static inline const QString ReadMemoryFileName = QStringLiteral("reading layout to file");
    static inline const QString ReadFirmwareFileName = QStringLiteral("reading program to file");
    static inline const QString WriteMemoryFileName = QStringLiteral("writing layout from file");
    static inline const QString WriteFirmwareFileName = QStringLiteral("writing program from file");

    // The busy mark keeps file operations and the device report from overlapping.
    // CheckNotBusy fails with "Executing " and the running operation's name.
    void CheckNotBusy() const;
    void BeginOperation(const QString& name);
    void EndOperation();
    bool Busy() const;
    QString OperationName() const;

    // Device operations; each sets the keyboard modes it needs. The long ones run on the
    // operation thread and report through the progress tracker, whose stop cancels them.
    void ReadLayout(TKBLayout& layout);
    // Backs up the layout the keyboard holds and verifies what was written, as the settings
    // say; the keyboard goes back to its program also when the write fails. Returns the size
    // of the image written. With refuse, a write that WriteRefusals finds fault with fails
    // with EWriteRefused before anything is written.
    int WriteLayout(TKBLayout& layout, bool refuse = false);
    void ReadMemoryFile(const QString& fileName);
    void ReadFirmwareFile(const QString& fileName);
    void WriteMemoryFile(const QString& fileName);
    void WriteFirmwareFile(const QString& fileName);
    // The memory the data mode selects, in whole blocks.
    QByteArray ReadFullMemory();
    // The layout image the keyboard holds, as long as its user data says.
    QByteArray ReadMemory();
    // Pages at 256 * i + 1, the first one zeroed, then the real first page at address 0: an
    // interrupted write leaves a keyboard without a layout. Reads back and compares what was
    // written when "VerifyAfterWrite" is set. No write reaches past memSize, the keyboard's
    // memory. held: what the keyboard is known to hold from address 0 (what the backup just
    // read); pages that hold the image already are not written again, and of the first page
    // only its first block is blanked.
    void WriteMemory(const QByteArray& image, const QString& caption, int memSize = MaxImageSize,
                     const QByteArray& held = {});
    void WriteFileToMemory(const QString& fileName, const QString& caption,
                           int memSize = MaxImageSize, const QByteArray& held = {});
    // The program version word of an image (at the offset its first word names).
    quint16 GetLayoutVersion(const QByteArray& image);
    // The layout's key slots and program version from the keyboard; leaves it in the loader.
    // Returns what the loader reported.
    TDeviceInfo UpdateLayout(TKBLayout& layout);
    // Fails with "Keyboard has no layout" when the first block of layout memory is blank.
    void CheckHasLayout();
    void PlayNotes(const TNotes& notes);
    void PlayNotesText(const QString& text);

    // The firmware rule checked before a layout is written: true when the keyboard runs a
    // valid program older than 2.8, which should be updated first.
    static bool IsFirmwareOutdated(const TDeviceInfo& programInfo);
    static QString FirmwareUpdateQuestion();
    // What the keyboard tells about itself before a write; leaves it in its program when it
    // has a valid one.
    TWriteTarget ReadWriteTarget();
    // Every reason not to write the layout into that keyboard, in the order they matter: the
    // layout check's errors (its messages go to the message sink, on the caller's thread), a
    // program older than 2.8, another known model or fewer keys (the rest would not be
    // written), key lock positions the keyboard does not have. Empty when none.
    QList<TWriteRefusal> WriteRefusals(TKBLayout& layout, const TWriteTarget& target) const;
    // The key lock positions a layout uses: up to the last one holding anything, on any layer.
    static int UsedKeyLockPositions(const TKBLayout& layout);

    // Where layouts are kept before they are overwritten; the user's state folder unless set.
    QString BackupDir() const;
    void SetBackupDir(const QString& dir);
    // The backup the last layout write made; empty when it made none.
    QString LastBackupFile() const;

    IKeyboardDriver& Driver() const;
    // The driver itself, for tuning its waits and clock.
    TKeyboardDriver& KeyboardDriver() const { return *driver_; }
    TKeyboardDevices& Devices() const { return *devices_; }
    IKeyboardDevicePtr CurrentDevice() const;
    IKeyboardDevicePtr PS2Device() const { return ps2Device_; }
    TProgress& Progress() const { return progress_; }

    const QString& LastDir() const { return lastDir_; }
    const QString& FileName() const { return fileName_; }
    TKBLayouts& Layouts() const { return *layouts_; }
    TKeyboards& Keyboards() const { return *keyboards_; }
    const TCodeTable& CodeTable() const { return *codeTable_; }
    const TCodeTables& CodeTables() const { return *codeTables_; }
    TKBLayoutFormat& XmlFormat() const { return *xmlFormat_; }
    TKBLayoutFormats& BinFormats() const { return *binFormats_; }
    TKBLayoutFormats& SaveFormats() const { return *saveFormats_; }
    TKBLayoutFormats& OpenFormats() const { return *openFormats_; }
    TAppSettings& Settings() const { return settings_; }
    TLogFile& Log() const { return log_; }

private:
    static TKBLayoutFormat& CheckFormatIndex(int index, const TKBLayoutFormats& formats);
    void CreateFormats();
    void CreatePS2Device();
    IKeyboardDevicePtr FindByDisplayName(const QString& name) const;
    // The PS/2 entry is listed also when its control node is missing.
    bool IsPresent(const IKeyboardDevice& device) const;
    // The PS/2 entry when no keyboard is present.
    IKeyboardDevicePtr FirstPresentDevice() const;
    QByteArray ReadFirstBlock();
    // Whether the first block of layout memory holds anything: a blank one is no layout.
    static bool HoldsLayout(const QByteArray& firstBlock);
    // Reads the first length bytes of the selected memory in whole blocks; the whole blocks
    // of known are what the memory starts with, already read.
    QByteArray ReadBlocks(int length, const QString& caption, const QByteArray& known = {});
    // Page index of the image at its page address, cut at the end of the memory.
    void WritePageAt(int index, const QByteArray& page, int memSize);
    // One whole block at a block's address (or the block's address + 1 of a page write),
    // filled up like erased memory; a block that starts at or past memSize is not written.
    void WriteBlock(int address, QByteArray data, int memSize);
    // Reads those blocks of the image back and fails at the first byte that differs.
    void VerifyMemory(const QByteArray& image, const QList<int>& blocks);
    // Keeps the layout the keyboard holds, when it holds one, and returns what it read from
    // address 0 on (empty for a keyboard without a layout); memSize bounds the read.
    QByteArray BackupLayout(int memSize);
    // What the backup read, when the settings let a write spare the pages the keyboard holds.
    QByteArray Unchanged(const QByteArray& held) const;
    // The layout's key slots and program version from the keyboard's two reports.
    static void SetDeviceInfo(TKBLayout& layout, const TDeviceInfo& program,
                              const TDeviceInfo& loader);
    // After a failed or aborted layout write: a keyboard left in its loader types nothing.
    // Failures are logged, as the write's own error is what the caller is told.
    void RestoreProgramMode(const QString& operation);
    // The file operations: the busy mark and the data mode around a whole-memory read.
    void ReadFullMemoryToFile(const QString& fileName, const QString& operationName,
                              TDataMode dataMode);

    TAppSettings& settings_;
    TLogFile& log_;
    TProgress& progress_;
    IDeviceSourcePtr deviceSource_;
    QString dataDir_;
    QString lastDir_;
    std::unique_ptr<TKBLayouts> layouts_;
    std::unique_ptr<TKeyboards> keyboards_;
    std::unique_ptr<TCodeTable> codeTable_;
    std::unique_ptr<TCodeTables> codeTables_;
    std::shared_ptr<TKeyboardDriver> driver_;
    QString fileName_;
    TKBLayoutFormat* xmlFormat_ = nullptr; // owned by openFormats_
    std::unique_ptr<TKBLayoutFormats> binFormats_;
    std::unique_ptr<TKBLayoutFormats> saveFormats_;
    std::unique_ptr<TKBLayoutFormats> openFormats_;
    std::unique_ptr<TKeyboardDevices> devices_;
    IKeyboardDevicePtr currentDevice_;
    IKeyboardDevicePtr ps2Device_;
    bool devicesListed_ = false;
    // The busy mark and what else two threads read: the worker sets them, the window asks.
    mutable std::mutex stateMutex_;
    QString operationName_;
    bool busy_ = false;
    QString backupDir_;
    QString lastBackupFile_;
    // Set while RestoreProgramMode runs, on the worker: exchanges go out although aborted.
    bool restoringMode_ = false;
};

// The process-wide manager: created on first use, which also loads its data.
TKeyboardManager& KeyboardManager();
// Destroys the process-wide manager with every layout it holds.
void FreeKeyboardManager();
