#pragma once

#include "ui/editors/EditorServices.h"

class QWidget;

// Plays a melody from a play or test button: the button is disabled until the melody has
// played or failed, then enabled and focused again.
void PlayFromButton(QWidget& button, const TNotesPlayer& play, const QString& notesText);
