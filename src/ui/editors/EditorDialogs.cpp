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
    if (services.RunStep) {
        services.Run = [step = services.RunStep, name](const std::function<void()>& command) {
            return step(name, 0, command);
        };
    }
    services.StepName = name;
    return services;
}

} // namespace

TEditorDialogs::TEditorDialogs(TKeyboardManager& manager, const TEditorServices& services,
                               QWidget* parent)
    : stdKey_(new TfmStdKey(manager.CodeTables(), parent)), cstKey_(new TfmCstKey(parent)),
      codes_(new TfmCodes(manager.CodeTable(), *stdKey_, *cstKey_, services, parent)),
      notes_(new TfmNotes(services, parent)),
      keyDialog_(new TfmKeyDlg(
          *codes_, *notes_,
          Named(services, QCoreApplication::translate("TEditorDialogs", "Key properties")),
          parent)),
      picture_(new TfmPicture(
          Named(services, QCoreApplication::translate("TEditorDialogs", "Key picture")), parent)),
      keyboard_(new TfmKeyboard(manager.Keyboards(), services, parent)) {}

void TEditorDialogs::SetJobRunning(bool running) {
    keyDialog_->Form().playButton->setEnabled(!running);
    notes_->Form().testButton->setEnabled(!running);
}

void TEditorDialogs::SetLayout(TKBLayout* layout) {
    keyDialog_->SetLayout(layout);
    picture_->SetLayout(layout);
}
