#pragma once

#include <QString>

class TCommandSet;

// What the enabled and checked states of the commands depend on, read from the active
// document, the clipboard, the settings and the windows at one moment.
struct TCommandState {
    bool HasDocument = false;
    bool Modified = false; // the active layout's IsModified
    bool CanUndo = false;  // the active document's history has a step to undo
    bool CanRedo = false;  // ... and one to redo
    QString UndoText;      // their names
    QString RedoText;
    bool HasReader = false;           // the active layout's model has a card reader
    bool HasKeyLock = false;          // ... and key lock positions
    bool CanPaste = false;            // the clipboard holds text
    bool MultiSelection = false;      // more than one cell selected
    bool SelectionMeetsGroup = false; // the selection meets a key group
    int LayerCount = 0;
    int LayerIndex = 0;
    int ViewMode = 0;
    bool Running = false; // a device job runs: every command is off
    bool StandardToolbarVisible = false;
    bool DeviceToolbarVisible = false;
    bool LayoutToolbarVisible = false;
    bool ViewModeToolbarVisible = false;
    bool ButtonCaptions = true;
    bool MessageWindowVisible = false;
    bool MarkChangedKeys = true; // keys changed since saving are marked
};

// The one place where commands are enabled, disabled, checked and unchecked.
void ApplyCommandState(const TCommandState& state, TCommandSet& commands);
