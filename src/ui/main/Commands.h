#pragma once

#include "ui/common/CommandRunner.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;

// Every command of the main window. Menus, toolbars and the state refresh all name
// commands by these values.
enum class TCommand {
    New,
    Open,
    Save,
    SaveAs,
    Close,
    CloseAll,
    Preview,
    Print,
    ExportPdf,
    Exit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Clear,
    Group,
    Ungroup,
    EditKey,
    EditReader,
    EditKeyLock,
    EditIButton,
    EditScrollWheel,
    LayoutProperties,
    Find,
    FindNext,
    Replace,
    CopyLayer1,
    CopyLayer2,
    CopyLayer3,
    CopyLayer4,
    SwapLayer1,
    SwapLayer2,
    SwapLayer3,
    SwapLayer4,
    ClearLayer,
    LoadPicture,
    SavePicture,
    ClearPicture,
    SelectPictureFont,
    SelectPictureBackground,
    CheckLayout,
    CreateTestLayout,
    WriteLayout,
    ReadLayout,
    CompareWithKeyboard,
    ReadLayoutToFile,
    WriteLayoutFromFile,
    ReadFirmware,
    UpdateFirmware,
    InstallDriver,
    UninstallDriver,
    LoaderMode,
    WorkMode,
    UpdateDevices,
    KeyboardTest,
    DeviceInfo,
    LoaderInfo,
    Layer1,
    Layer2,
    Layer3,
    Layer4,
    ToolbarStandard,
    ToolbarDevice,
    ToolbarLayout,
    ToolbarViewMode,
    ShowButtonCaptions,
    ViewLayout,
    ViewSimplified,
    ViewPictures,
    MessageWindow,
    MarkChangedKeys,
    Settings,
    TileVertically,
    TileHorizontally,
    Cascade,
    DevicesSupported,
    HelpTopics,
    CheckForUpdates,
    About,
};

// One row of the command table: how the command looks and what it does.
struct TCommandRow {
    TCommand Command;
    QString Caption;       // menu text, with its "&" accelerator
    QKeySequence Shortcut; // empty: none
    QString Icon;          // freedesktop icon name; empty: none
    QString ToolCaption;   // toolbar caption; empty: the menu text without "&" and "..."
    QString Hint;          // tool tip; empty: the toolbar caption
    bool Checkable = false;
    std::function<void()> Handler;
};

// The main window's commands as QActions, created from one table. Handlers run through the
// runner given here, which is where errors of every command meet.
class TCommandSet : public QObject {
    Q_OBJECT

public:
    TCommandSet(QObject* parent, TCommandRunner runner);

    void Add(const TCommandRow& row);
    QAction* Action(TCommand command) const;
    bool Contains(TCommand command) const;
    // Every command, in table order, for disabling them all while a device job runs.
    const std::map<TCommand, QAction*>& Actions() const { return actions_; }

    static QString PlainCaption(const QString& caption);
    // The command whose handler runs now, if any.
    QAction* Running() const { return running_; }

private:
    TCommandRunner runner_;
    QAction* running_ = nullptr;
    std::map<TCommand, QAction*> actions_;
};
