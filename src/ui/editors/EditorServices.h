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

// Runs a write of an editing dialog as the undo step `name`.
using TStepRunner = std::function<bool(const QString& name, const std::function<void()>& command)>;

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
};
