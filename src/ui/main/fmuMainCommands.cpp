// The main window's command table and the one refresh of the commands' states.

#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuPicture.h"
#include "ui/main/CommandState.h"
#include "ui/main/Commands.h"
#include "ui/main/DeviceJobs.h"
#include "ui/main/LayoutHistory.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"
#include "ui/main/fmuUpdates.h"
#include "ui/sections/SectionDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QToolBar>
#include <QUndoStack>

void TfmMain::CreateCommands() {
    commands_ = new TCommandSet(this, [this](const auto& command) { return Run(command); });
    const auto key = [](QKeyCombination combination) {
        return QKeySequence(combination);
    };
    const auto doc = [this](void (TKBLayout::*edit)()) {
        return [this, edit] {
            (RequireLayout().*edit)();
        };
    };
    const auto text = [](const char* value) {
        return QString::fromLatin1(value);
    };
    // clang-format off
    // command, menu caption, shortcut, icon, toolbar caption, hint, checkable, handler
    const std::vector<TCommandRow> rows = {
        {TCommand::New, text("New"), key(Qt::CTRL | Qt::Key_N), text("document-new"), {}, {}, false, [this] { NewDocument(); }},
        {TCommand::Open, text("&Open"), key(Qt::CTRL | Qt::Key_O), text("document-open"), {}, {}, false, [this] { OpenWithDialog(); }},
        {TCommand::Save, text("&Save"), key(Qt::CTRL | Qt::Key_S), text("document-save"), {}, {}, false, [this] { SaveDocument(); }},
        {TCommand::SaveAs, text("Save file as..."), key(Qt::CTRL | Qt::ALT | Qt::Key_S), text("document-save-as"), {}, {}, false, [this] { SaveDocumentAs(); }},
        {TCommand::Close, text("&Close"), {}, text("document-close"), {}, {}, false, [this] { RequireDocument().parentWidget()->close(); }},
        {TCommand::CloseAll, text("Close all"), {}, {}, {}, {}, false, [this] { CloseAll(); }},
        {TCommand::Preview, text("Preview"), key(Qt::CTRL | Qt::Key_W), text("document-print-preview"), text("Print preview"), text("Print preview"), false, [this] { ShowPreview(); }},
        {TCommand::Print, text("Print..."), key(Qt::CTRL | Qt::Key_P), text("document-print"), {}, {}, false, [this] { PrintLayout(); }},
        {TCommand::ExportPdf, text("Export as PDF..."), {}, text("application-pdf"), {}, {}, false, [this] { ExportPdf(); }},
        {TCommand::Exit, text("&Exit"), {}, text("application-exit"), {}, {}, false, [this] { close(); }},

        {TCommand::Undo, text("Undo"), key(Qt::CTRL | Qt::Key_Z), text("edit-undo"), {}, {}, false, [this] { Undo(); }},
        {TCommand::Redo, text("Redo"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), text("edit-redo"), {}, {}, false, [this] { Redo(); }},
        {TCommand::Cut, text("Cut"), key(Qt::CTRL | Qt::Key_X), text("edit-cut"), {}, {}, false, [this] { Copy(); RequireLayout().ClearSelectedKeys(); }},
        {TCommand::Copy, text("Copy"), key(Qt::CTRL | Qt::Key_C), text("edit-copy"), {}, {}, false, [this] { Copy(); }},
        {TCommand::Paste, text("Paste"), key(Qt::CTRL | Qt::Key_V), text("edit-paste"), {}, {}, false, [this] { Paste(); }},
        {TCommand::SelectAll, text("Select all"), key(Qt::CTRL | Qt::Key_A), text("edit-select-all"), {}, {}, false, doc(&TKBLayout::SelectAll)},
        {TCommand::Clear, text("Clear"), {}, text("edit-clear"), {}, {}, false, doc(&TKBLayout::ClearSelectedKeys)},
        {TCommand::Group, text("Group"), key(Qt::CTRL | Qt::ALT | Qt::Key_G), text("object-group"), {}, {}, false, doc(&TKBLayout::GroupSelection)},
        {TCommand::Ungroup, text("Ungroup"), key(Qt::CTRL | Qt::ALT | Qt::Key_D), text("object-ungroup"), {}, {}, false, doc(&TKBLayout::UngroupSelection)},
        {TCommand::EditKey, text("Button"), key(Qt::CTRL | Qt::Key_K), text("document-edit"), {}, {}, false, [this] { EditKey(); }},
        {TCommand::EditReader, text("Magnetic stripe reader (MSR)"), key(Qt::CTRL | Qt::ALT | Qt::Key_R), text("view-financial-account-credit-card"), text("MSR"), {}, false, [this] { Sections().MSR().Execute(*CurrentLayer().MSR()); }},
        {TCommand::EditKeyLock, text("Keylock"), key(Qt::CTRL | Qt::ALT | Qt::Key_K), text("object-locked"), {}, {}, false, [this] { Sections().KeyLock().Execute(*CurrentLayer().KeyLock()); }},
        {TCommand::EditIButton, text("iButton"), {}, text("secure-card"), {}, text("IButton key"), false, [this] { Sections().IButton().Execute(*CurrentLayer().IButton()); }},
        {TCommand::EditScrollWheel, text("Scroll wheel"), {}, text("input-mouse-click-middle"), {}, {}, false, [this] { Sections().ScrollWheel().Execute(*CurrentLayer().ScrollWheel()); }},
        {TCommand::LayoutProperties, text("Layout properties"), key(Qt::Key_F11), text("document-properties"), text("Model"), {}, false, [this] { ShowLayoutProperties(); }},
        {TCommand::Find, text("Find..."), key(Qt::CTRL | Qt::Key_F), text("edit-find"), text("Find"), text("Find in the document"), false, [this] { FindInLayout(); }},
        {TCommand::Replace, text("Replace..."), key(Qt::CTRL | Qt::Key_R), text("edit-find-replace"), text("Replace"), text("Find and replace"), false, [this] { ReplaceInLayout(); }},
        {TCommand::LoadPicture, text("Load picture..."), {}, text("insert-image"), {}, {}, false, [this] { PictureCommand(&TfmPicture::LoadPicture); }},
        {TCommand::SavePicture, text("Save picture..."), {}, text("document-save-as"), {}, {}, false, [this] { PictureCommand(&TfmPicture::SaveSelectedPicture); }},
        {TCommand::ClearPicture, text("Clear picture"), {}, text("edit-clear"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ClearPicture); }},
        {TCommand::SelectPictureFont, text("Select font..."), {}, text("preferences-desktop-font"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ChooseFont); }},
        {TCommand::SelectPictureBackground, text("Select background color..."), {}, text("color-fill"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ChooseBackground); }},
        {TCommand::CheckLayout, text("Check layout"), {}, text("checkmark"), text("Check"), text("Check layout"), false, [this] { CheckLayout(); }},
        {TCommand::CreateTestLayout, text("Create test layout"), {}, text("tools-wizard"), {}, {}, false, [this] { CreateTestLayout(); }},

        {TCommand::KeyboardTest, text("Keyboard test..."), key(Qt::Key_F2), text("input-keyboard"), text("Test"), text("Keyboard test"), false, [this] { ShowKeyboardTest(); }},
        {TCommand::DeviceInfo, text("Show device info"), key(Qt::Key_F3), text("dialog-information"), text("Information"), text("Device information"), false, [this] { ShowDeviceInfo(TKeyboardReportOperation::TKind::Full); }},
        {TCommand::LoaderInfo, text("Show loader info"), key(Qt::CTRL | Qt::Key_F3), text("documentinfo"), {}, {}, false, [this] { ShowDeviceInfo(TKeyboardReportOperation::TKind::Loader); }},
        {TCommand::WriteLayout, text("Write layout"), key(Qt::Key_F5), text("document-export"), text("Write"), text("Write layout to keyboard"), false, [this] { WriteLayout(); }},
        {TCommand::ReadLayout, text("Read layout"), key(Qt::Key_F4), text("document-import"), text("Read"), {}, false, [this] { ReadLayout(); }},
        {TCommand::ReadLayoutToFile, text("Read layout to file"), {}, {}, {}, {}, false, [this] { ReadLayoutToFile(); }},
        {TCommand::WriteLayoutFromFile, text("Write layout from file"), {}, {}, {}, {}, false, [this] { WriteLayoutFromFile(); }},
        {TCommand::ReadFirmware, text("Read keyboard firmware"), {}, {}, {}, {}, false, [this] { ReadFirmware(); }},
        {TCommand::UpdateFirmware, text("Update keyboard firmware"), key(Qt::Key_F6), {}, {}, {}, false, [this] { UpdateFirmwareFromFile(); }},
        {TCommand::InstallDriver, text("Install keyboard driver PS/2"), {}, {}, {}, {}, false, [this] { InstallKeyboardDriver(true); }},
        {TCommand::UninstallDriver, text("Uninstall keyboard driver PS/2"), {}, {}, {}, {}, false, [this] { InstallKeyboardDriver(false); }},
        {TCommand::LoaderMode, text("Switch keyboard to loader mode"), {}, {}, {}, {}, false, [this] { SetKeyboardMode(amLoader); }},
        {TCommand::WorkMode, text("Switch keyboard to work mode"), {}, {}, {}, {}, false, [this] { SetKeyboardMode(amProgram); }},
        {TCommand::UpdateDevices, text("Update"), {}, text("view-refresh"), {}, text("Update device list"), false, [this] { UpdateDevices(); }},

        {TCommand::Layer1, text("Layer 1"), key(Qt::SHIFT | Qt::Key_F1), {}, {}, {}, true, [this] { SetLayer(1); }},
        {TCommand::Layer2, text("Layer 2"), key(Qt::SHIFT | Qt::Key_F2), {}, {}, {}, true, [this] { SetLayer(2); }},
        {TCommand::Layer3, text("Layer 3"), key(Qt::SHIFT | Qt::Key_F3), {}, {}, {}, true, [this] { SetLayer(3); }},
        {TCommand::Layer4, text("Layer 4"), key(Qt::SHIFT | Qt::Key_F4), {}, {}, {}, true, [this] { SetLayer(4); }},
        {TCommand::ToolbarStandard, text("Standard toolbar"), {}, {}, {}, {}, true, [this] { ToggleToolbar(standardBar_); }},
        {TCommand::ToolbarDevice, text("Keyboard toolbar"), {}, {}, {}, {}, true, [this] { ToggleToolbar(deviceBar_); }},
        {TCommand::ToolbarLayout, text("Layout"), {}, {}, {}, {}, true, [this] { ToggleToolbar(layoutBar_); }},
        {TCommand::ToolbarViewMode, text("View mode"), {}, {}, {}, {}, true, [this] { ToggleToolbar(viewModeBar_); }},
        {TCommand::ShowButtonCaptions, text("Show button captions"), {}, {}, {}, {}, true, [this] { SetButtonCaptions(!buttonCaptions_); }},
        {TCommand::ViewLayout, text("Show layout"), key(Qt::CTRL | Qt::Key_L), text("view-list-text"), text("Layout"), text("Show layout"), true, [this] { SetViewMode(0); }},
        {TCommand::ViewSimplified, text("Simplified layout view"), key(Qt::CTRL | Qt::ALT | Qt::Key_L), text("view-list-details"), text("Simple"), text("Simple layout view"), true, [this] { SetViewMode(2); }},
        {TCommand::ViewPictures, text("Show pictures"), key(Qt::CTRL | Qt::ALT | Qt::Key_P), text("view-preview"), text("Picture"), text("Show picture"), true, [this] { SetViewMode(1); }},
        {TCommand::MessageWindow, text("Message window"), {}, {}, {}, {}, true, [this] { ToggleMessageWindow(); }},

        {TCommand::Settings, text("Settings..."), {}, text("configure"), {}, {}, false, [this] { ShowSettings(); }},
        {TCommand::TileVertically, text("Tile vertically"), {}, text("view-split-left-right"), {}, {}, false, [this] { Tile(Qt::Horizontal); }},
        {TCommand::TileHorizontally, text("Tile horizontally"), {}, text("view-split-top-bottom"), {}, {}, false, [this] { Tile(Qt::Vertical); }},
        {TCommand::Cascade, text("Cascade"), {}, text("window-duplicate"), {}, {}, false, [this] { mdi_->cascadeSubWindows(); }},
        {TCommand::DevicesSupported, text("Devices supported..."), {}, text("computer"), {}, {}, false, [this] { ShowSupportedDevices(); }},
        {TCommand::HelpTopics, text("Help topics..."), key(Qt::Key_F1), text("help-contents"), {}, {}, false, [this] { ShowHelp(); }},
        {TCommand::CheckForUpdates, text("Check for updates..."), {}, text("system-software-update"), {}, {}, false, [this] { updates_->StartCheck(false); }},
        {TCommand::About, text("About..."), {}, text("help-about"), {}, {}, false, [this] { ShowAbout(); }},
    };
    // clang-format on
    for (const TCommandRow& row : rows)
        commands_->Add(row);
    commands_->Action(TCommand::Redo)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

TCommandState TfmMain::CurrentState() const {
    TCommandState state;
    state.ViewMode = settings_.ViewMode();
    if (activeDoc_) {
        TKBLayout& layout = activeDoc_->Layout();
        state.HasDocument = true;
        state.Modified = layout.Modified();
        state.HasReader = layout.HasKeyboard() && layout.HasReader();
        const int layer = layout.LayerIndex();
        state.HasKeyLock = layer >= 0 && layer < layout.Layers()->Count() &&
                           layout.Layers()->Items(layer)->KeyLock()->Count() > 0;
        state.MultiSelection = layout.HasMultiSelection();
        state.SelectionMeetsGroup = layout.SelectionIntersectsGroup();
        state.LayerCount = layout.Layers()->Count();
        state.LayerIndex = layout.LayerIndex();
        const QUndoStack& history = activeDoc_->History().Stack();
        state.UndoText = history.canUndo() ? history.undoText() : QString();
        state.RedoText = history.canRedo() ? history.redoText() : QString();
        state.CanUndo = history.canUndo();
        state.CanRedo = history.canRedo();
    }
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    state.CanPaste = clipboard && clipboard->hasText();
    state.StandardToolbarVisible = standardBar_ && !standardBar_->isHidden();
    state.LayoutToolbarVisible = layoutBar_ && !layoutBar_->isHidden();
    state.DeviceToolbarVisible = deviceBar_ && !deviceBar_->isHidden();
    state.Running = jobRunning_;
    state.ViewModeToolbarVisible = viewModeBar_ && !viewModeBar_->isHidden();
    state.ButtonCaptions = buttonCaptions_;
    state.MessageWindowVisible = messageWindow_ && !messageWindow_->isHidden();
    return state;
}

void TfmMain::RefreshCommands() {
    if (!commands_)
        return;
    const TCommandState state = CurrentState();
    ApplyCommandState(state, *commands_);
    // The document being written stays as it is until the job has ended.
    mdi_->setEnabled(!state.Running);
    if (deviceList_)
        deviceList_->setEnabled(!state.Running && deviceList_->count() >= 2);
    editors_->SetJobRunning(state.Running);
}
