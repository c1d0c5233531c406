// The main window's command table and the one refresh of the commands' states.

#include "model/KBLayout.h"
#include "model/LayerTools.h"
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

// Builds the window's command set from one table and, on each refresh, takes one snapshot of the
// window and passes it on to the commands. Most handlers are lambdas that find their document or
// layer when the command runs, so the table can be built with nothing open. The snapshot draws on
// the settings, the active document, the clipboard, the bars and the job flag. The job flag also
// locks the document area, the device list and the editors. The table must be built first, as a
// refresh does nothing until then. Layer handlers count differently: SetLayer takes 1 to 4, copy
// and swap take 0 to 3.
void TfmMain::CreateCommands() {
    // The set calls handlers through Run instead of directly, and Run's result goes back to the
    // set. OperationCompleted sends a job's success handler through Run as well.
    commands_ = new TCommandSet(this, [this](const auto& command) { return Run(command); });
    // Takes a QKeyCombination so that both a bare key such as Qt::Key_F11 and a sum such as
    // Qt::CTRL | Qt::Key_N fit. Rows without a shortcut pass {} instead, which is an empty
    // sequence.
    const auto key = [](QKeyCombination combination) {
        return QKeySequence(combination);
    };
    // Makes a handler from a TKBLayout method that takes no arguments and returns nothing.
    // RequireLayout is called inside the returned lambda, so the edit goes to the layout that is
    // current when the command runs, not to one captured while the table was built.
    const auto doc = [this](void (TKBLayout::*edit)()) {
        return [this, edit] {
            (RequireLayout().*edit)();
        };
    };
    // Icon names; the captions go through tr().
    const auto icon = [](const char* value) {
        // The names are plain ASCII literals that must stay the same in all languages, so they are
        // converted here and kept out of translation.
        return QString::fromLatin1(value);
    };
    // clang-format off
    // command, menu caption, shortcut, icon, toolbar caption, hint, checkable, handler
    const std::vector<TCommandRow> rows = {
        {TCommand::New, tr("New..."), key(Qt::CTRL | Qt::Key_N), icon("document-new"), tr("New"), tr("New layout"), false, [this] { NewLayoutWithDialog(); }},
        {TCommand::Open, tr("&Open"), key(Qt::CTRL | Qt::Key_O), icon("document-open"), {}, {}, false, [this] { OpenWithDialog(); }},
        {TCommand::Save, tr("&Save"), key(Qt::CTRL | Qt::Key_S), icon("document-save"), {}, {}, false, [this] { SaveDocument(); }},
        {TCommand::SaveAs, tr("Save file as..."), key(Qt::CTRL | Qt::ALT | Qt::Key_S), icon("document-save-as"), {}, {}, false, [this] { SaveDocumentAs(); }},
        {TCommand::Close, tr("&Close"), {}, icon("document-close"), {}, {}, false, [this] { RequireDocument().parentWidget()->close(); }},
        {TCommand::CloseAll, tr("Close all"), {}, {}, {}, {}, false, [this] { CloseAll(); }},
        {TCommand::Preview, tr("Preview"), key(Qt::CTRL | Qt::Key_W), icon("document-print-preview"), tr("Print preview"), tr("Print preview"), false, [this] { ShowPreview(); }},
        {TCommand::Print, tr("Print..."), key(Qt::CTRL | Qt::Key_P), icon("document-print"), {}, {}, false, [this] { PrintLayout(); }},
        {TCommand::ExportPdf, tr("Export as PDF..."), {}, icon("application-pdf"), {}, {}, false, [this] { ExportPdf(); }},
        {TCommand::Exit, tr("&Exit"), {}, icon("application-exit"), {}, {}, false, [this] { close(); }},

        {TCommand::Undo, tr("Undo"), key(Qt::CTRL | Qt::Key_Z), icon("edit-undo"), {}, {}, false, [this] { Undo(); }},
        {TCommand::Redo, tr("Redo"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), icon("edit-redo"), {}, {}, false, [this] { Redo(); }},
        {TCommand::Cut, tr("Cut"), key(Qt::CTRL | Qt::Key_X), icon("edit-cut"), {}, {}, false, [this] { Copy(); RequireLayout().ClearSelectedKeys(); }},
        {TCommand::Copy, tr("Copy"), key(Qt::CTRL | Qt::Key_C), icon("edit-copy"), {}, {}, false, [this] { Copy(); }},
        {TCommand::Paste, tr("Paste"), key(Qt::CTRL | Qt::Key_V), icon("edit-paste"), {}, {}, false, [this] { Paste(); }},
        {TCommand::SelectAll, tr("Select all"), key(Qt::CTRL | Qt::Key_A), icon("edit-select-all"), {}, {}, false, doc(&TKBLayout::SelectAll)},
        {TCommand::Clear, tr("Clear"), {}, icon("edit-clear"), {}, {}, false, doc(&TKBLayout::ClearSelectedKeys)},
        {TCommand::Group, tr("Group"), key(Qt::CTRL | Qt::ALT | Qt::Key_G), icon("object-group"), {}, {}, false, doc(&TKBLayout::GroupSelection)},
        {TCommand::Ungroup, tr("Ungroup"), key(Qt::CTRL | Qt::ALT | Qt::Key_D), icon("object-ungroup"), {}, {}, false, doc(&TKBLayout::UngroupSelection)},
        {TCommand::EditKey, tr("Button"), key(Qt::CTRL | Qt::Key_K), icon("document-edit"), {}, {}, false, [this] { EditKey(); }},
        {TCommand::EditReader, tr("Magnetic stripe reader (MSR)"), key(Qt::CTRL | Qt::ALT | Qt::Key_R), icon("view-financial-account-credit-card"), tr("MSR"), {}, false, [this] { Sections().MSR().Execute(*CurrentLayer().MSR()); }},
        {TCommand::EditKeyLock, tr("Keylock"), key(Qt::CTRL | Qt::ALT | Qt::Key_K), icon("object-locked"), {}, {}, false, [this] { Sections().KeyLock().Execute(*CurrentLayer().KeyLock()); }},
        {TCommand::EditIButton, tr("iButton"), key(Qt::CTRL | Qt::ALT | Qt::Key_I), icon("secure-card"), {}, tr("IButton key"), false, [this] { Sections().IButton().Execute(*CurrentLayer().IButton()); }},
        {TCommand::EditScrollWheel, tr("Scroll wheel"), {}, icon("input-mouse-click-middle"), {}, {}, false, [this] { Sections().ScrollWheel().Execute(*CurrentLayer().ScrollWheel()); }},
        {TCommand::LayoutProperties, tr("Layout properties"), key(Qt::Key_F11), icon("document-properties"), tr("Model"), {}, false, [this] { ShowLayoutProperties(); }},
        {TCommand::Find, tr("Find..."), key(Qt::CTRL | Qt::Key_F), icon("edit-find"), tr("Find"), tr("Find in the document"), false, [this] { FindInLayout(); }},
        {TCommand::FindNext, tr("Find next"), key(Qt::CTRL | Qt::Key_G), icon("go-down-search"), {}, tr("Select the next key found"), false, [this] { FindNext(); }},
        {TCommand::CopyLayer1, tr("Layer 1"), {}, {}, {}, {}, false, [this] { CopyLayerTo(0); }},
        {TCommand::CopyLayer2, tr("Layer 2"), {}, {}, {}, {}, false, [this] { CopyLayerTo(1); }},
        {TCommand::CopyLayer3, tr("Layer 3"), {}, {}, {}, {}, false, [this] { CopyLayerTo(2); }},
        {TCommand::CopyLayer4, tr("Layer 4"), {}, {}, {}, {}, false, [this] { CopyLayerTo(3); }},
        {TCommand::SwapLayer1, tr("Layer 1"), {}, {}, {}, {}, false, [this] { SwapLayerWith(0); }},
        {TCommand::SwapLayer2, tr("Layer 2"), {}, {}, {}, {}, false, [this] { SwapLayerWith(1); }},
        {TCommand::SwapLayer3, tr("Layer 3"), {}, {}, {}, {}, false, [this] { SwapLayerWith(2); }},
        {TCommand::SwapLayer4, tr("Layer 4"), {}, {}, {}, {}, false, [this] { SwapLayerWith(3); }},
        {TCommand::ClearLayer, tr("Clear layer"), {}, {}, {}, {}, false, [this] { LayerTools::ClearLayer(RequireLayout(), RequireLayout().LayerIndex()); }},
        {TCommand::Replace, tr("Replace..."), key(Qt::CTRL | Qt::Key_R), icon("edit-find-replace"), tr("Replace"), tr("Find and replace"), false, [this] { ReplaceInLayout(); }},
        {TCommand::LoadPicture, tr("Load picture..."), {}, icon("insert-image"), {}, {}, false, [this] { PictureCommand(&TfmPicture::LoadPicture); }},
        {TCommand::SavePicture, tr("Save picture..."), {}, icon("document-save-as"), {}, {}, false, [this] { PictureCommand(&TfmPicture::SaveSelectedPicture); }},
        {TCommand::ClearPicture, tr("Clear picture"), {}, icon("edit-clear"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ClearPicture); }},
        {TCommand::SelectPictureFont, tr("Select font..."), {}, icon("preferences-desktop-font"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ChooseFont); }},
        {TCommand::SelectPictureBackground, tr("Select background color..."), {}, icon("color-fill"), {}, {}, false, [this] { PictureCommand(&TfmPicture::ChooseBackground); }},
        {TCommand::CheckLayout, tr("Check layout"), {}, icon("checkmark"), tr("Check"), tr("Check layout"), false, [this] { CheckLayout(); }},
        {TCommand::CreateTestLayout, tr("Create test layout"), {}, icon("tools-wizard"), {}, {}, false, [this] { CreateTestLayout(); }},

        {TCommand::KeyboardTest, tr("Keyboard test..."), key(Qt::Key_F2), icon("input-keyboard"), tr("Test"), tr("Keyboard test"), false, [this] { ShowKeyboardTest(); }},
        {TCommand::DeviceInfo, tr("Show device info"), key(Qt::Key_F3), icon("dialog-information"), tr("Information"), tr("Device information"), false, [this] { ShowDeviceInfo(TKeyboardReportOperation::TKind::Full); }},
        {TCommand::LoaderInfo, tr("Show loader info"), key(Qt::CTRL | Qt::Key_F3), icon("documentinfo"), {}, {}, false, [this] { ShowDeviceInfo(TKeyboardReportOperation::TKind::Loader); }},
        {TCommand::WriteLayout, tr("Write layout"), key(Qt::Key_F5), icon("document-export"), tr("Write"), tr("Write layout to keyboard"), false, [this] { WriteLayout(); }},
        {TCommand::ReadLayout, tr("Read layout"), key(Qt::Key_F4), icon("document-import"), tr("Read"), {}, false, [this] { ReadLayout(); }},
        {TCommand::CompareWithKeyboard, tr("Compare with keyboard"), key(Qt::SHIFT | Qt::Key_F5), icon("document-edit-verify"), tr("Compare"), tr("Compare the layout with the keyboard's"), false, [this] { CompareWithKeyboard(); }},
        {TCommand::ReadLayoutToFile, tr("Read layout to file"), {}, {}, {}, {}, false, [this] { ReadLayoutToFile(); }},
        {TCommand::WriteLayoutFromFile, tr("Write layout from file"), {}, {}, {}, {}, false, [this] { WriteLayoutFromFile(); }},
        {TCommand::ReadFirmware, tr("Read keyboard firmware"), {}, {}, {}, {}, false, [this] { ReadFirmware(); }},
        {TCommand::UpdateFirmware, tr("Update keyboard firmware"), key(Qt::Key_F6), {}, {}, {}, false, [this] { UpdateFirmwareFromFile(); }},
        {TCommand::InstallDriver, tr("Install keyboard driver PS/2"), {}, {}, {}, {}, false, [this] { InstallKeyboardDriver(true); }},
        {TCommand::UninstallDriver, tr("Uninstall keyboard driver PS/2"), {}, {}, {}, {}, false, [this] { InstallKeyboardDriver(false); }},
        {TCommand::LoaderMode, tr("Switch keyboard to loader mode"), {}, {}, {}, {}, false, [this] { SetKeyboardMode(amLoader); }},
        {TCommand::WorkMode, tr("Switch keyboard to work mode"), {}, {}, {}, {}, false, [this] { SetKeyboardMode(amProgram); }},
        {TCommand::UpdateDevices, tr("Update device list"), {}, icon("view-refresh"), tr("Update"), tr("Update device list"), false, [this] { UpdateDevices(); }},

        {TCommand::Layer1, tr("Layer 1"), key(Qt::SHIFT | Qt::Key_F1), {}, {}, {}, true, [this] { SetLayer(1); }},
        {TCommand::Layer2, tr("Layer 2"), key(Qt::SHIFT | Qt::Key_F2), {}, {}, {}, true, [this] { SetLayer(2); }},
        {TCommand::Layer3, tr("Layer 3"), key(Qt::SHIFT | Qt::Key_F3), {}, {}, {}, true, [this] { SetLayer(3); }},
        {TCommand::Layer4, tr("Layer 4"), key(Qt::SHIFT | Qt::Key_F4), {}, {}, {}, true, [this] { SetLayer(4); }},
        {TCommand::ToolbarStandard, tr("Standard toolbar"), {}, {}, {}, {}, true, [this] { ToggleToolbar(standardBar_); }},
        {TCommand::ToolbarDevice, tr("Keyboard toolbar"), {}, {}, {}, {}, true, [this] { ToggleToolbar(deviceBar_); }},
        {TCommand::ToolbarLayout, tr("Layout"), {}, {}, {}, {}, true, [this] { ToggleToolbar(layoutBar_); }},
        {TCommand::ToolbarViewMode, tr("View mode"), {}, {}, {}, {}, true, [this] { ToggleToolbar(viewModeBar_); }},
        {TCommand::ShowButtonCaptions, tr("Show button captions"), {}, {}, {}, {}, true, [this] { SetButtonCaptions(!buttonCaptions_); }},
        {TCommand::ViewLayout, tr("Show layout"), key(Qt::CTRL | Qt::Key_L), icon("view-list-text"), tr("Layout"), tr("Show layout"), true, [this] { SetViewMode(0); }},
        {TCommand::ViewSimplified, tr("Simplified layout view"), key(Qt::CTRL | Qt::ALT | Qt::Key_L), icon("view-list-details"), tr("Simple"), tr("Simple layout view"), true, [this] { SetViewMode(2); }},
        {TCommand::ViewPictures, tr("Show pictures"), key(Qt::CTRL | Qt::ALT | Qt::Key_P), icon("view-preview"), tr("Picture"), tr("Show picture"), true, [this] { SetViewMode(1); }},
        {TCommand::MessageWindow, tr("Message window"), {}, {}, {}, {}, true, [this] { ToggleMessageWindow(); }},
        {TCommand::MarkChangedKeys, tr("Mark changed keys"), {}, {}, {}, {}, true, [this] { SetMarkChangedKeys(!markChangedKeys_); }},

        {TCommand::Settings, tr("Settings..."), {}, icon("configure"), {}, {}, false, [this] { ShowSettings(); }},
        {TCommand::TileVertically, tr("Tile vertically"), {}, icon("view-split-left-right"), {}, {}, false, [this] { Tile(Qt::Horizontal); }},
        {TCommand::TileHorizontally, tr("Tile horizontally"), {}, icon("view-split-top-bottom"), {}, {}, false, [this] { Tile(Qt::Vertical); }},
        {TCommand::Cascade, tr("Cascade"), {}, icon("window-duplicate"), {}, {}, false, [this] { mdi_->cascadeSubWindows(); }},
        {TCommand::DevicesSupported, tr("Devices supported..."), {}, icon("computer"), {}, {}, false, [this] { ShowSupportedDevices(); }},
        {TCommand::HelpTopics, tr("Help topics..."), key(Qt::Key_F1), icon("help-contents"), {}, {}, false, [this] { ShowHelp(); }},
        {TCommand::CheckForUpdates, tr("Check for updates..."), {}, icon("system-software-update"), {}, {}, false, [this] { updates_->StartCheck(false); }},
        {TCommand::About, tr("About..."), {}, icon("help-about"), {}, {}, false, [this] { ShowAbout(); }},
    };
    // clang-format on
    for (const TCommandRow& row : rows)
        commands_->Add(row);
    // This has to follow the loop, because the action exists only once its row has been added.
    // setShortcuts replaces the whole list, so Ctrl+Shift+Z from the table is repeated here. It
    // stays first because Qt treats the first entry as the primary shortcut, and Ctrl+Y works
    // beside it.
    commands_->Action(TCommand::Redo)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

// Collects what the commands' states depend on and changes nothing itself. Without an active
// document, the fields filled in the block below keep the defaults of TCommandState.
TCommandState TfmMain::CurrentState() const {
    TCommandState state;
    // The view mode is a setting, not a property of a document, so it is read even when nothing is
    // open. The view commands set it to 0 for the layout, 1 for the pictures and 2 for the
    // simplified view.
    state.ViewMode = settings_.ViewMode();
    if (activeDoc_) {
        TKBLayout& layout = activeDoc_->Layout();
        state.HasDocument = true;
        state.Modified = layout.Modified();
        // HasKeyboard is asked first, so HasReader is not called on a layout without a keyboard.
        state.HasReader = layout.HasKeyboard() && layout.HasReader();
        // The index counts from 0 and is not taken to be valid, so both ends are checked below
        // before it reaches Items.
        const int layer = layout.LayerIndex();
        // The bounds come first in the condition, so Items is never called with a bad index. With
        // two layers, index 1 looks at the second layer's keylock, while index -1 or 2 gives false
        // at once. A keylock counts as present when its Count is above 0, not because the object
        // exists.
        state.HasKeyLock = layer >= 0 && layer < layout.Layers()->Count() &&
                           layout.Layers()->Items(layer)->KeyLock()->Count() > 0;
        state.MultiSelection = layout.HasMultiSelection();
        state.SelectionMeetsGroup = layout.SelectionIntersectsGroup();
        state.LayerCount = layout.Layers()->Count();
        // The index is passed on unchanged, even if it lies outside the layers. A reader of the
        // state has to compare it with LayerCount before using it as a position.
        state.LayerIndex = layout.LayerIndex();
        // This is a reference to the stack held by the active document's history, used only within
        // this block. The state itself keeps copies of the texts and flags, so it stays valid if
        // the document closes later.
        const QUndoStack& history = activeDoc_->History().Stack();
        // The text and the flag follow the same test, so a step that cannot be undone carries no
        // name. After three recorded steps and one undo, UndoText names the second step, RedoText
        // the third, and both flags are true.
        state.UndoText = history.canUndo() ? history.undoText() : QString();
        state.RedoText = history.canRedo() ? history.redoText() : QString();
        state.CanUndo = history.canUndo();
        state.CanRedo = history.canRedo();
    }
    // Qt may return null here, for instance when the clipboard cannot be reached, so the pointer
    // is tested before use. Only the presence of text is checked, not whether Paste can make sense
    // of it. A clipboard with nothing but an image leaves CanPaste false.
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    state.CanPaste = clipboard && clipboard->hasText();
    // isHidden is used in place of !isVisible because a bar inside a main window that is not shown
    // yet is not visible either, though nobody has hidden it. The null test lets the state be
    // taken before the bars exist, and a missing bar counts as not shown.
    state.StandardToolbarVisible = standardBar_ && !standardBar_->isHidden();
    state.LayoutToolbarVisible = layoutBar_ && !layoutBar_->isHidden();
    state.DeviceToolbarVisible = deviceBar_ && !deviceBar_->isHidden();
    // This flag stays true until the job's end has been handled on this thread, so the commands do
    // not come back in the gap after the worker has finished.
    state.Running = jobRunning_;
    state.ViewModeToolbarVisible = viewModeBar_ && !viewModeBar_->isHidden();
    state.ButtonCaptions = buttonCaptions_;
    // The same test as for the toolbars: a missing window counts as not shown, and so does one
    // that has been hidden.
    state.MessageWindowVisible = messageWindow_ && !messageWindow_->isHidden();
    state.MarkChangedKeys = markChangedKeys_;
    return state;
}

// Brings the commands and the widgets that depend on a running job in line with the window.
// RunOperation, the end of a job and FillDeviceList call it after changing what it reads, and new
// code that changes an input of CurrentState has to do the same.
void TfmMain::RefreshCommands() {
    // The device list can be filled or another refresh asked for before CreateCommands has run.
    // There is nothing to update then.
    if (!commands_)
        return;
    // Taken once, so that the commands, the document area, the device list and the editors all act
    // on the same value of Running.
    const TCommandState state = CurrentState();
    ApplyCommandState(state, *commands_);
    // The document being written stays as it is until the job has ended.
    mdi_->setEnabled(!state.Running);
    // A choice needs at least two devices, so the list is disabled with none or one. With two it
    // is enabled, unless a job is running, because a job works with the device that is selected.
    // The list may not exist yet, hence the test.
    if (deviceList_)
        deviceList_->setEnabled(!state.Running && deviceList_->count() >= 2);
    // Editors are told separately, as disabling the document area does not reach windows outside
    // it. Unlike the device list, editors_ and mdi_ are used without a test, so both must exist by
    // the time commands_ does.
    editors_->SetJobRunning(state.Running);
}
