/*
 * Creates the editor dialogs through factories and keeps them in step with the main window's
 * state. The setters store the job state, layout and shortcuts, then pass them to the dialogs
 * concerned that already exist. A dialog made later picks up the stored values in its factory, so
 * state set before its creation is not lost.
 */
#include "ui/editors/EditorDialogs.h"

#include "manager/KeyboardManager.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuPicture.h"
#include "ui/editors/fmuStdKey.h"
#include "ui_KeyDialog.h"
#include "ui_NotesDialog.h"

#include <QCoreApplication>

namespace {

// The services of a dialog that stays open beside the documents: its writes are undo steps
// with its name.
TEditorServices Named(TEditorServices services, const QString& name) {
    // Run is replaced by a wrapper that passes the dialog's name to RunStep. Without a RunStep the
    // original Run stays. The step function is copied, so the wrapper does not depend on this
    // local object.
    if (services.RunStep) {
        services.Run = [step = services.RunStep, name](const std::function<void()>& command) {
            return step(name, 0, command);
        };
    }
    services.StepName = name;
    return services;
}

} // namespace

// The factories keep references to the manager and to this object and run later, so both must
// still be alive then. The services are captured by copy.
TEditorDialogs::TEditorDialogs(TKeyboardManager& manager, const TEditorServices& services,
                               QWidget* parent)
    : stdKey_([&manager, parent] { return new TfmStdKey(manager.CodeTables(), parent); }),
      cstKey_([parent] { return new TfmCstKey(parent); }),
      codes_([this, &manager, services, parent] {
          return new TfmCodes(manager.CodeTable(), *stdKey_, *cstKey_, services, parent);
      }),
      notes_([this, services, parent] {
          auto* notes = new TfmNotes(services, parent);
          // If a job started before this dialog was made, SetJobRunning could not reach it, so the
          // button takes its state from the stored flag.
          notes->Form().testButton->setEnabled(!jobRunning_);
          return notes;
      }),
      keyDialog_([this, services, parent] {
          // The key dialog works with the same codes and notes dialogs that this object holds, not
          // with copies of its own.
          auto* dialog = new TfmKeyDlg(
              *codes_, *notes_,
              Named(services, QCoreApplication::translate("TEditorDialogs", "Key properties")),
              parent);
          dialog->Form().playButton->setEnabled(!jobRunning_);
          dialog->addActions(shortcuts_);
          dialog->SetLayout(layout_);
          return dialog;
      }),
      picture_([this, services, parent] {
          auto* picture = new TfmPicture(
              Named(services, QCoreApplication::translate("TEditorDialogs", "Key picture")),
              parent);
          picture->addActions(shortcuts_);
          picture->SetLayout(layout_);
          return picture;
      }),
      keyboard_([&manager, services, parent] {
          return new TfmKeyboard(manager.Keyboards(), services, parent);
      }) {}

// The flag is stored even when neither dialog exists yet, for the factories to read.
void TEditorDialogs::SetJobRunning(bool running) {
    jobRunning_ = running;
    if (TfmKeyDlg* dialog = keyDialog_.IfMade())
        dialog->Form().playButton->setEnabled(!running);
    if (TfmNotes* notes = notes_.IfMade())
        notes->Form().testButton->setEnabled(!running);
}

// The pointer is kept without ownership and handed to dialogs made later, so it has to be updated
// here whenever the active layout changes or goes away.
void TEditorDialogs::SetLayout(TKBLayout* layout) {
    layout_ = layout;
    if (TfmKeyDlg* dialog = keyDialog_.IfMade())
        dialog->SetLayout(layout);
    if (TfmPicture* picture = picture_.IfMade())
        picture->SetLayout(layout);
}

void TEditorDialogs::ShareShortcuts(const QList<QAction*>& shortcuts) {
    shortcuts_ = shortcuts;
    if (TfmKeyDlg* dialog = keyDialog_.IfMade())
        dialog->addActions(shortcuts);
    if (TfmPicture* picture = picture_.IfMade())
        picture->addActions(shortcuts);
}
