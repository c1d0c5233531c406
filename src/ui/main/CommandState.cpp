/*
 * Applies one snapshot of the window's state to the actions in a fixed order. A running job turns
 * all actions off and ends there; otherwise all are turned on first, and the later steps narrow
 * that down by document, selection, history and layer. Three small helpers do the work and skip
 * commands the set lacks, so a table with fewer commands works too. Nothing is kept between calls:
 * the result rests on the snapshot and on the captions stored in the actions.
 */
#include "ui/main/CommandState.h"

#include "ui/main/Commands.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Contains comes first because Action throws for a command that was never added.
void Set(TCommandSet& commands, TCommand command, bool enabled) {
    if (commands.Contains(command))
        commands.Action(command)->setEnabled(enabled);
}

// "Undo Replace": the command with the name of the step it takes back or does again.
void Name(TCommandSet& commands, TCommand command, const QString& step) {
    if (!commands.Contains(command))
        return;
    QAction* action = commands.Action(command);
    // The base word is read from the icon text, which stays as Add set it, and only the text and
    // tool tip are written. Reading text() instead would pile up names: "Undo Replace" would
    // become "Undo Replace Replace" at the next refresh. An empty step brings the bare word back.
    const QString text = step.isEmpty()
                             ? action->iconText()
                             : QCoreApplication::translate("CommandState", "%1 %2", "Undo Replace")
                                   .arg(action->iconText(), step);
    action->setText(text);
    action->setToolTip(text);
}

// setChecked does not emit triggered, the signal the handlers hang on, so a refresh never runs a
// command.
void Check(TCommandSet& commands, TCommand command, bool checked) {
    if (commands.Contains(command))
        commands.Action(command)->setChecked(checked);
}

} // namespace

void ApplyCommandState(const TCommandState& state, TCommandSet& commands) {
    // Only the enabled states change here; check marks and the Undo and Redo names stay as the
    // last refresh left them until the job is over.
    if (state.Running) {
        for (const auto& [command, action] : commands.Actions())
            action->setEnabled(false);
        return;
    }
    // Commands not named further down, such as New, Open or Settings, depend on this loop to come
    // back after a job. A new command that needs a document must be added below, or it stays
    // enabled without one.
    for (const auto& [command, action] : commands.Actions())
        action->setEnabled(true);

    const bool doc = state.HasDocument;
    for (TCommand command : {TCommand::SaveAs,
                             TCommand::Close,
                             TCommand::CloseAll,
                             TCommand::Cut,
                             TCommand::Copy,
                             TCommand::SelectAll,
                             TCommand::Clear,
                             TCommand::CheckLayout,
                             TCommand::EditKey,
                             TCommand::EditIButton,
                             TCommand::EditScrollWheel,
                             TCommand::LayoutProperties,
                             TCommand::Find,
                             TCommand::FindNext,
                             TCommand::ClearLayer,
                             TCommand::Replace,
                             TCommand::LoadPicture,
                             TCommand::SavePicture,
                             TCommand::ClearPicture,
                             TCommand::SelectPictureFont,
                             TCommand::SelectPictureBackground,
                             TCommand::ViewLayout,
                             TCommand::ViewSimplified,
                             TCommand::ViewPictures,
                             TCommand::TileVertically,
                             TCommand::TileHorizontally,
                             TCommand::Cascade})
        Set(commands, command, doc);
    // From here on each command needs the document and one more fact, or is listed singly. Since
    // doc is part of each test, values left in the other fields do no harm when no document is
    // open.
    Set(commands, TCommand::Save, doc && state.Modified);
    Set(commands, TCommand::EditReader, doc && state.HasReader);
    Set(commands, TCommand::EditKeyLock, doc && state.HasKeyLock);
    Set(commands, TCommand::WriteLayout, doc);
    Set(commands, TCommand::CompareWithKeyboard, doc);
    Set(commands, TCommand::Print, doc);
    Set(commands, TCommand::ExportPdf, doc);
    // The preview shows key pictures, which the plain layout view does not.
    Set(commands, TCommand::Preview, doc && state.ViewMode != 0);
    Set(commands, TCommand::Paste, doc && state.CanPaste);
    Set(commands, TCommand::Undo, doc && state.CanUndo);
    Set(commands, TCommand::Redo, doc && state.CanRedo);
    Name(commands, TCommand::Undo, state.UndoText);
    Name(commands, TCommand::Redo, state.RedoText);
    Set(commands, TCommand::Group, doc && state.MultiSelection);
    Set(commands, TCommand::Ungroup, doc && state.SelectionMeetsGroup);

    const TCommand layers[] = {TCommand::Layer1, TCommand::Layer2, TCommand::Layer3,
                               TCommand::Layer4};
    for (int i = 0; i < 4; ++i) {
        // With a LayerCount of 2, Layer1 and Layer2 are enabled, Layer3 and Layer4 are not.
        // LayerIndex counts from 0, so index 1 checks Layer2.
        Set(commands, layers[i], doc && state.LayerCount > i);
        Check(commands, layers[i], doc && state.LayerIndex == i);
    }
    // A layer goes to another one of the model's layers, never to itself.
    const TCommand copies[] = {TCommand::CopyLayer1, TCommand::CopyLayer2, TCommand::CopyLayer3,
                               TCommand::CopyLayer4};
    const TCommand swaps[] = {TCommand::SwapLayer1, TCommand::SwapLayer2, TCommand::SwapLayer3,
                              TCommand::SwapLayer4};
    for (int i = 0; i < 4; ++i) {
        // With three layers and index 1, the commands for layers 1 and 3 are enabled: 2 is the
        // current layer and 4 does not exist.
        const bool other = doc && state.LayerCount > i && state.LayerIndex != i;
        Set(commands, copies[i], other);
        Set(commands, swaps[i], other);
    }

    // At most one of the three is checked, and none without a document, although ViewMode is 0 by
    // default.
    Check(commands, TCommand::ViewLayout, doc && state.ViewMode == 0);
    Check(commands, TCommand::ViewPictures, doc && state.ViewMode == 1);
    Check(commands, TCommand::ViewSimplified, doc && state.ViewMode == 2);

    // These marks follow the windows and settings, so they are set with or without a document.
    Check(commands, TCommand::ToolbarStandard, state.StandardToolbarVisible);
    Check(commands, TCommand::ToolbarDevice, state.DeviceToolbarVisible);
    Check(commands, TCommand::ToolbarLayout, state.LayoutToolbarVisible);
    Check(commands, TCommand::ToolbarViewMode, state.ViewModeToolbarVisible);
    Check(commands, TCommand::ShowButtonCaptions, state.ButtonCaptions);
    Check(commands, TCommand::MessageWindow, state.MessageWindowVisible);
    Check(commands, TCommand::MarkChangedKeys, state.MarkChangedKeys);
}
