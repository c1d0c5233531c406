/*
 * Edits the positions of a key lock one at a time through a single set of fields, all on a private
 * copy. Open fills the copy and the position list and shows the remembered position; choosing a
 * row stores the fields into the old position before ShowPosition loads the new one. OK stores the
 * shown position once more, and Execute then assigns the copy to the caller's lock if they differ.
 * positionIndex_ names the position the fields belong to, so the two have to change together.
 */
#include "ui/sections/fmuKeyLock.h"

#include "model/KeyLock.h"
#include "ui/common/AccessibleNames.h"
#include "ui/sections/SectionCompare.h"
#include "ui/sections/SectionWrites.h"
#include "ui_KeyLockDialog.h"

#include <QSignalBlocker>

TfmKeyLock::TfmKeyLock(TfmCodes& codes, TfmNotes& notes, TEditorServices services, QWidget* parent)
    : QDialog(parent), fields_(codes, notes, std::move(services)),
      ui_(std::make_unique<Ui::KeyLockDialog>()), copy_(std::make_unique<TKeyLock>()) {
    ui_->setupUi(this);
    NameItemViewsByLabels(*this);
    // The index of a caption is stored as the position's TPosType, so the captions must stay in
    // the order of that enum.
    ui_->actionList->addItems(LayerActionCaptions(tr("Macros")));
    fields_.AddCodes(*ui_->codesEdit, *ui_->codesButton, AddCodesEntries(TCodesNoun::Codes));
    fields_.AddNotes(*ui_->notesEdit, *ui_->notesButton, *ui_->playButton);
    connect(ui_->actionList, &QComboBox::currentIndexChanged, this, &TfmKeyLock::EnableCodes);
    connect(ui_->positionList, &QListWidget::currentRowChanged, this, &TfmKeyLock::ChoosePosition);
}

TfmKeyLock::~TfmKeyLock() = default;

bool TfmKeyLock::Execute(TKeyLock& keyLock) {
    Open(keyLock);
    if (fields_.Services().Modal(*this) != QDialog::Accepted)
        return false;
    // Copied back only where it differs, so that looking at the lock changes nothing.
    if (!SameKeyLock(keyLock, *copy_)) {
        TUpdateLock lock(keyLock);
        keyLock.Assign(*copy_);
        keyLock.Modify();
    }
    return true;
}

void TfmKeyLock::Open(const TKeyLock& keyLock) {
    copy_->Assign(keyLock);
    // Row changes run ChoosePosition, which stores the fields; here they still hold what was shown
    // before and must not land in the new copy.
    const QSignalBlocker blocker(ui_->positionList);
    ui_->positionList->clear();
    for (int i = 0; i < copy_->Count(); ++i)
        ui_->positionList->addItem(tr("Position %1").arg(i + 1));
    // The index outlives an opening: if index 5 was shown last and this lock has 4 positions,
    // index 0 is shown instead.
    if (positionIndex_ >= copy_->Count())
        positionIndex_ = 0;
    // Without positions (a model without key lock) there is nothing to edit.
    const bool any = copy_->Count() > 0;
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->actionLabel), static_cast<QWidget*>(ui_->actionList),
          static_cast<QWidget*>(ui_->notesLabel), static_cast<QWidget*>(ui_->notesEdit),
          static_cast<QWidget*>(ui_->notesButton), static_cast<QWidget*>(ui_->playButton),
          static_cast<QWidget*>(ui_->lockCheck), static_cast<QWidget*>(ui_->ncrCheck),
          static_cast<QWidget*>(ui_->nixdorfCheck)})
        control->setEnabled(any);
    if (any) {
        ShowPosition(positionIndex_);
    } else {
        ui_->codesEdit->clear();
        ui_->notesEdit->clear();
        EnableCodes();
    }
    ui_->positionList->setFocus();
}

void TfmKeyLock::ShowPosition(int index) {
    positionIndex_ = index;
    {
        const QSignalBlocker blocker(ui_->positionList);
        ui_->positionList->setCurrentRow(index);
    }
    const TKeyPosition& position = *copy_->Items(index);
    ui_->codesEdit->setText(position.Codes()->GetText());
    ui_->notesEdit->setText(position.Notes()->GetText());
    ui_->actionList->setCurrentIndex(position.PosType());
    ui_->lockCheck->setChecked(position.LockEnabled());
    ui_->ncrCheck->setChecked(position.NcrEmulation());
    ui_->nixdorfCheck->setChecked(position.NixdorfEmulation());
    // Called directly because the combo box sends no signal when the new position has the same
    // action as the old one.
    EnableCodes();
}

bool TfmKeyLock::SendsCodes() const {
    // Without positions the combo box may still show Macros from an earlier lock, so the count is
    // asked as well.
    return copy_->Count() > 0 && ui_->actionList->currentIndex() == ptMacros;
}

void TfmKeyLock::EnableCodes() {
    const bool macros = SendsCodes();
    ui_->codesLabel->setEnabled(macros);
    ui_->codesEdit->setEnabled(macros);
    ui_->codesButton->setEnabled(macros);
}

// An empty lock has nothing to store and counts as success, so OK can still close the dialog. A
// refused text returns false before the switches and the action are stored.
bool TfmKeyLock::StorePosition() {
    if (positionIndex_ >= copy_->Count())
        return true;
    TKeyPosition& position = *copy_->Items(positionIndex_);
    QLineEdit& codes = *ui_->codesEdit;
    QLineEdit& notes = *ui_->notesEdit;
    // A position that switches layers sends no codes: its disabled field is left alone.
    if ((SendsCodes() && !fields_.Write(codes, [&] { position.Codes()->SetText(codes.text()); })) ||
        !fields_.Write(notes, [&] { WriteNotesText(*position.Notes(), notes.text()); }))
        return false;
    position.SetLockEnabled(ui_->lockCheck->isChecked());
    position.SetNcrEmulation(ui_->ncrCheck->isChecked());
    position.SetNixdorfEmulation(ui_->nixdorfCheck->isChecked());
    position.SetPosType(static_cast<TPosType>(ui_->actionList->currentIndex()));
    return true;
}

void TfmKeyLock::ChoosePosition(int index) {
    // The row is -1 when the list has no current item.
    if (index < 0 || index >= copy_->Count() || index == positionIndex_)
        return;
    if (!StorePosition()) {
        // Moves the highlight back to the position whose text was refused, as the fields still
        // belong to it.
        const QSignalBlocker blocker(ui_->positionList);
        ui_->positionList->setCurrentRow(positionIndex_);
        return;
    }
    ShowPosition(index);
}

void TfmKeyLock::accept() {
    if (!StorePosition())
        return;
    QDialog::accept();
}
