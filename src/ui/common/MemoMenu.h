#pragma once

class QMenu;
class QPlainTextEdit;

// The context menu of a text area: "Cut", "Copy", "Paste", "Clear", "Select all". Cut and Copy
// need a selection, Paste text on the clipboard; a read-only area cuts and pastes nothing.
// With `shortcuts` the entries carry Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+Del and Ctrl+A, which then
// work in the area (Ctrl+Del empties it instead of deleting a word).
QMenu* InstallMemoMenu(QPlainTextEdit& memo, bool shortcuts);
