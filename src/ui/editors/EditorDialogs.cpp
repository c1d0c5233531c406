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

TEditorDialogs::TEditorDialogs(TKeyboardManager& manager, const TEditorServices& services,
                               QWidget* parent)
    : stdKey_(new TfmStdKey(manager.CodeTables(), parent)), cstKey_(new TfmCstKey(parent)),
      codes_(new TfmCodes(manager.CodeTable(), *stdKey_, *cstKey_, services, parent)),
      notes_(new TfmNotes(services, parent)),
      keyDialog_(new TfmKeyDlg(*codes_, *notes_, services, parent)),
      picture_(new TfmPicture(services, parent)),
      keyboard_(new TfmKeyboard(manager.Keyboards(), services, parent)) {}

void TEditorDialogs::SetJobRunning(bool running) {
    keyDialog_->Form().playButton->setEnabled(!running);
    notes_->Form().testButton->setEnabled(!running);
}

void TEditorDialogs::SetLayout(TKBLayout* layout) {
    keyDialog_->SetLayout(layout);
    picture_->SetLayout(layout);
}
