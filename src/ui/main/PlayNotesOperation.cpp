/*
 * Hands the stored notes text to the keyboard manager once the operation is executed.
 */
#include "ui/main/PlayNotesOperation.h"

#include "manager/KeyboardManager.h"

void TPlayNotesOperation::Execute() {
    manager_.PlayNotesText(notesText_);
}
