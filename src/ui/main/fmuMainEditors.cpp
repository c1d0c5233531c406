// The main window's editing dialogs: the key and picture dialogs beside the documents, the
// scan-code, notes and keyboard model dialogs, find and replace, and the picture view's
// commands.

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "ui/common/FocusReturn.h"
#include "ui/common/Prompt.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuPicture.h"
#include "ui/find/fmuFind.h"
#include "ui/find/fmuReplace.h"
#include "ui/grid/KeyGrid.h"
#include "ui/main/Commands.h"
#include "ui/main/KeySearch.h"
#include "ui/main/PlayNotesOperation.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"
#include "ui/main/fmuNewLayout.h"
#include "ui/sections/SectionDialogs.h"

#include <QAction>

void TfmMain::CreateEditors(const TMainServices& mainServices) {
    modal_ = [modal = mainServices.Modal](QDialog& dialog) {
        const TFocusReturn focus;
        return modal(dialog);
    };
    const TEditorServices services{
        prompt_, [this](const auto& command) { return Run(command); }, modal_,
        [this](const QString& notes, const std::function<void()>& ended) {
            // On the operation thread like every device call; the button comes back either way.
            RunOperation(std::make_shared<TPlayNotesOperation>(manager_, notes), {}, ended);
        },
        [this](const QString& name, int typing, const auto& command) {
            return RunStep(name, typing, command);
        }};
    editors_ = std::make_unique<TEditorDialogs>(manager_, services, this);
    sections_ = std::make_unique<TSectionDialogs>(*editors_, services, this);
    TFindServices findServices{services, settings_, mainServices.Messages,
                               [this] { messageWindow_->ClearMessages(); },
                               [this] {
                                   messageWindow_->show();
                                   messageWindow_->Flush();
                               }};
    find_ = TMadeOnUse<TfmFind>([this, findServices] { return new TfmFind(findServices, this); });
    newLayout_ =
        TMadeOnUse<TfmNewLayout>([this] { return new TfmNewLayout(manager_.Keyboards(), this); });
    replace_ =
        TMadeOnUse<TfmReplace>([this, findServices] { return new TfmReplace(findServices, this); });
}

void TfmMain::ShareCommandsWithEditors() {
    // The key and picture dialogs are part of the editing: layers, view modes, F5 and the
    // rest work while they have the focus. Their text fields keep Ctrl+C and the like.
    QList<QAction*> shortcuts;
    for (const auto& [command, action] : commands_->Actions()) {
        if (!action->shortcut().isEmpty())
            shortcuts << action;
    }
    editors_->ShareShortcuts(shortcuts);
}

void TfmMain::EditKey() {
    TKBLayout& layout = RequireLayout();
    if (settings_.ViewMode() == TKeyGrid::vmPicture) {
        ShowPictureDialog();
        return;
    }
    TfmKeyDlg& dialog = editors_->KeyDialog();
    dialog.SetLayout(&layout);
    dialog.show();
    dialog.Refresh();
    dialog.raise();
    dialog.activateWindow();
}

void TfmMain::ShowPictureDialog() {
    TfmPicture& dialog = editors_->Picture();
    dialog.SetLayout(&RequireLayout());
    dialog.show();
    dialog.Refresh();
    dialog.raise();
    dialog.activateWindow();
}

void TfmMain::ShowLayoutProperties() {
    editors_->Keyboard().Execute(RequireLayout());
    if (activeDoc_)
        activeDoc_->Refresh();
}

void TfmMain::FindInLayout() {
    TfmDoc& doc = RequireDocument();
    find_->Execute(doc.Layout());
    // The keys found stay marked, and "Find next" goes through them.
    if (find_->result() == QDialog::Accepted)
        doc.SetFoundText(find_->Text());
}

void TfmMain::FindNext() {
    TfmDoc& doc = RequireDocument();
    if (doc.FoundText().isEmpty()) {
        FindInLayout();
        return;
    }
    const auto match = KeySearch::NextMatch(doc.Layout(), doc.FoundText());
    if (!match) {
        prompt_.Inform(this, tr("Find"), tr("Can not find \"%1\"").arg(doc.FoundText()));
        return;
    }
    if (match->Layer != doc.Layout().LayerIndex())
        SetLayer(match->Layer + 1);
    doc.Layout().SelectKey(*match->Key);
    // Enter edits the key found, also when the message window had the focus.
    doc.setFocus();
}

void TfmMain::ReplaceInLayout() {
    replace_->Execute(RequireLayout());
}

void TfmMain::PictureCommand(void (TfmPicture::*command)()) {
    TfmPicture& dialog = editors_->Picture();
    dialog.SetLayout(&RequireLayout());
    dialog.Refresh();
    (dialog.*command)();
}
