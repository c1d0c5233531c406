#pragma once

class QLineEdit;

// Ctrl+Z (and the redo keys) in a text field undo the field's own typing first; once the
// field has nothing of its own to undo (or redo), they go to the window's commands, so that
// the layout's step is undone from inside the field too.
void PassEmptyFieldHistoryKeys(QLineEdit& field);
