#pragma once

#include "ui/common/CommandRunner.h"

#include <QDialog>
#include <QString>
#include <functional>

class IPrompt;

// Runs a modal dialog and returns its result. The program runs it with exec(); tests answer
// it from a script without waiting.
using TModalRunner = std::function<int(QDialog& dialog)>;

// Plays a melody given as notes text on the keyboard. `ended` runs on the GUI thread once it
// has played or failed; a failure to start is raised, later ones the player shows itself.
using TNotesPlayer =
    std::function<void(const QString& notesText, const std::function<void()>& ended)>;

// Runs a write of an editing dialog as the undo step `name`. Writes with the same name and the
// same `typing` (not 0) continue one step while nothing else happens between them; 0 makes a
// step of its own.
using TStepRunner =
    std::function<bool(const QString& name, int typing, const std::function<void()>& command)>;

// What the editing dialogs need from the program: the prompt seam for questions and file
// dialogs, the runner where errors are shown, how modal dialogs run and how melodies play.
struct TEditorServices {
    IPrompt& Prompt;
    TCommandRunner Run;
    TModalRunner Modal = [](QDialog& dialog) {
        return dialog.exec();
    };
    TNotesPlayer Play;
    // Where the dialogs open beside the documents name their undo steps; none: Run.
    TStepRunner RunStep = {};
    // The name of the dialog's steps.
    QString StepName = {};
};
