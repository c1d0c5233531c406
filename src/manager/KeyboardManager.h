#pragma once

#include "formats/LayoutFormat.h"
#include "model/CodeTable.h"
#include "model/KBLayouts.h"
#include "model/Keyboards.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TAppSettings;
class TKBLayout;
class TLogFile;

// The one object through which the program reaches its data: code tables, keyboard model
// definitions, the layout format registries and every layout. The device side (device list,
// protocol driver, device operations) joins this class; it is built around the same data.
class TKeyboardManager {
public:
    // The data directory found for the executable (or the one set with SetProcessDataDir),
    // the process-wide settings and log. Nothing is loaded until LoadData.
    TKeyboardManager();
    // Explicit data directory, settings and log, for tests and the command line.
    TKeyboardManager(QString dataDir, TAppSettings& settings, TLogFile& log);
    ~TKeyboardManager();

    TKeyboardManager(const TKeyboardManager&) = delete;
    TKeyboardManager& operator=(const TKeyboardManager&) = delete;

    // The data directory the process-wide manager reads (the --data option); empty for the
    // usual places. Takes effect only before the manager's first use.
    static void SetProcessDataDir(const QString& dataDir);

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

    TAppSettings& settings_;
    TLogFile& log_;
    QString dataDir_;
    QString lastDir_;
    std::unique_ptr<TKBLayouts> layouts_;
    std::unique_ptr<TKeyboards> keyboards_;
    std::unique_ptr<TCodeTable> codeTable_;
    std::unique_ptr<TCodeTables> codeTables_;
    QString fileName_;
    TKBLayoutFormat* xmlFormat_ = nullptr; // owned by openFormats_
    std::unique_ptr<TKBLayoutFormats> binFormats_;
    std::unique_ptr<TKBLayoutFormats> saveFormats_;
    std::unique_ptr<TKBLayoutFormats> openFormats_;
};

// The process-wide manager: created on first use, which also loads its data.
TKeyboardManager& KeyboardManager();
// Destroys the process-wide manager with every layout it holds.
void FreeKeyboardManager();
