/*
 * Edits an iButton section through a form and a private copy of the section. Execute loads both in
 * Open, runs the dialog modally and calls Write once accept has passed the texts. The key commands
 * change only copy_ and then call FillKeys, which rebuilds the list and the button states from it.
 * entryIndex_ carries the chosen row across rebuilds and openings; row 0 is the default key and
 * the registered keys follow it.
 */
#include "ui/sections/fmuIButton.h"

#include "model/IButton.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/ShownMessage.h"
#include "ui/sections/SectionCompare.h"
#include "ui/sections/SectionWrites.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui_IButtonDialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

TfmIButton::TfmIButton(TfmCodes& codes, TfmNotes& notes, TfmIButtonKey& keyDialog,
                       TEditorServices services, QWidget* parent)
    : QDialog(parent), fields_(codes, notes, std::move(services)), keyDialog_(keyDialog),
      ui_(std::make_unique<Ui::IButtonDialog>()), copy_(std::make_unique<TIButton>()) {
    ui_->setupUi(this);
    NameItemViewsByLabels(*this);
    const QList<TCodesMenuEntry> menu = AddCodesEntries(TCodesNoun::ScanCodes);
    fields_.AddCodes(*ui_->prefixEdit, *ui_->prefixButton, menu);
    fields_.AddCodes(*ui_->suffixEdit, *ui_->suffixButton, menu);
    fields_.AddNotes(*ui_->notesEdit, *ui_->notesButton, *ui_->playButton);

    // Turns a command into a slot that runs under the services' Run, so an error is handled there
    // instead of escaping into Qt. The inner lambda copies the command because it outlives the
    // constructor, and takes no arguments, so it fits itemDoubleClicked as well as clicked.
    const auto run = [this](void (TfmIButton::*command)()) {
        return [this, command] {
            fields_.Services().Run([this, command] { (this->*command)(); });
        };
    };
    connect(ui_->addButton, &QPushButton::clicked, this, run(&TfmIButton::AddKey));
    connect(ui_->changeButton, &QPushButton::clicked, this, run(&TfmIButton::ChangeKey));
    connect(ui_->deleteButton, &QPushButton::clicked, this, run(&TfmIButton::DeleteKey));
    connect(ui_->deleteAllButton, &QPushButton::clicked, this, run(&TfmIButton::DeleteAllKeys));
    connect(ui_->keyList, &QListWidget::currentRowChanged, this, &TfmIButton::EntryChosen);
    connect(ui_->keyList, &QListWidget::itemDoubleClicked, this, run(&TfmIButton::ChangeKey));
    ui_->keyList->installEventFilter(this);
}

TfmIButton::~TfmIButton() = default;

bool TfmIButton::Execute(TIButton& section) {
    Open(section);
    if (fields_.Services().Modal(*this) != QDialog::Accepted)
        return false;
    fields_.Services().Run([this, &section] { Write(section); });
    return true;
}

// The switch and the texts come straight from the form, the keys from copy_, where the key
// commands have left their changes.
void TfmIButton::Write(TIButton& section) const {
    TUpdateLock lock(section);
    StoreSwitch(section, section.SendCode(), ui_->sendDataRadio->isChecked(),
                &TIButton::SetSendCode);
    WriteNotesText(*section.Notes(), ui_->notesEdit->text());
    section.Prefix()->SetText(ui_->prefixEdit->text());
    section.Suffix()->SetText(ui_->suffixEdit->text());
    // Copied only where they differ, so that looking at the keys changes nothing.
    if (!SameIButtonKey(*section.DefKey(), *copy_->DefKey())) {
        section.DefKey()->Assign(*copy_->DefKey());
        section.DefKey()->Modify();
    }
    if (!SameIButtonKeys(*section.RegKeys(), *copy_->RegKeys())) {
        section.RegKeys()->Assign(*copy_->RegKeys());
        section.RegKeys()->Modify();
    }
}

void TfmIButton::Open(const TIButton& section) {
    // Has to come before FillKeys, which lists the keys from the copy. Refilling it at each
    // opening also drops key edits left over from a cancelled run.
    copy_->Assign(section);
    (section.SendCode() ? ui_->sendDataRadio : ui_->searchRadio)->setChecked(true);
    ui_->notesEdit->setText(section.Notes()->GetText());
    ui_->prefixEdit->setText(section.Prefix()->GetText());
    ui_->suffixEdit->setText(section.Suffix()->GetText());
    FillKeys();
    ui_->sendDataRadio->isChecked() ? ui_->sendDataRadio->setFocus() : ui_->searchRadio->setFocus();
}

void TfmIButton::FillKeys() {
    // Keeps row changes during the rebuild from reaching EntryChosen and altering entryIndex_
    // before it is used below. With the signals off, the buttons have to be updated by hand at the
    // end.
    const QSignalBlocker blocker(ui_->keyList);
    ui_->keyList->clear();
    ui_->keyList->addItem(ShownMessage(copy_->DefKey()->KeyName()));
    for (int i = 0; i < copy_->RegKeys()->Count(); ++i)
        ui_->keyList->addItem(copy_->RegKeys()->Items(i)->KeyName());
    // The section may hold fewer keys than the one shown before. With two registered keys the rows
    // are 0 to 2, so a remembered 5 becomes 2; the default key keeps the upper bound from falling
    // below 0.
    entryIndex_ = qBound(0, entryIndex_, ui_->keyList->count() - 1);
    ui_->keyList->setCurrentRow(entryIndex_);
    EnableKeyButtons();
}

void TfmIButton::EntryChosen(int row) {
    // Qt reports -1 when no row is current; the remembered entry is then kept.
    if (row >= 0)
        entryIndex_ = row;
    EnableKeyButtons();
}

void TfmIButton::EnableKeyButtons() {
    const int row = ui_->keyList->currentRow();
    ui_->changeButton->setEnabled(row >= 0);
    ui_->deleteButton->setEnabled(row > 0); // the default key stays
    ui_->deleteAllButton->setEnabled(!copy_->RegKeys()->IsEmpty());
}

TIButtonKey* TfmIButton::EntryKey(int row) const {
    if (row <= 0)
        return copy_->DefKey();
    // Rows run one ahead of the registered keys, as the default key takes row 0: row 3 is
    // Items(2).
    return copy_->RegKeys()->Items(row - 1);
}

void TfmIButton::AddKey() {
    // The key joins the list before its dialog opens, so that the dialog can search the key's
    // owner for a duplicate number. When the dialog is cancelled the key is deleted again, and the
    // list on screen needs no refill.
    TIButtonKey* key = copy_->RegKeys()->Add();
    if (!keyDialog_.Execute(*key)) {
        key->DeleteKey();
        return;
    }
    // The count is also the number of the last row: after a third key is added, row 3 is chosen.
    entryIndex_ = copy_->RegKeys()->Count();
    FillKeys();
}

void TfmIButton::ChangeKey() {
    if (ui_->keyList->currentRow() < 0)
        return;
    // The key dialog writes into the working copy's key, so the section stays untouched until this
    // dialog's own OK.
    keyDialog_.Execute(*EntryKey(entryIndex_));
    FillKeys();
}

void TfmIButton::DeleteKey() {
    if (ui_->keyList->currentRow() <= 0)
        return;
    EntryKey(entryIndex_)->DeleteKey();
    // The key after the deleted one moves into its row and becomes the chosen one. At the end of
    // the list the choice moves up: deleting row 3 of three keys leaves a count of 2 and chooses
    // row 2.
    entryIndex_ = qMin(entryIndex_, copy_->RegKeys()->Count());
    FillKeys();
}

void TfmIButton::DeleteAllKeys() {
    copy_->RegKeys()->Clear();
    entryIndex_ = 0;
    FillKeys();
}

bool TfmIButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->keyList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter edits the entry instead of closing the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fields_.Services().Run([this] { ChangeKey(); });
            return true;
        }
        // This path does not depend on the delete button being enabled, so it is DeleteKey's own
        // row check that protects the default key.
        if (key == Qt::Key_Delete) {
            fields_.Services().Run([this] { DeleteKey(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The chain stops at the first failing field, so one error is shown at a time.
void TfmIButton::accept() {
    // Spelled out in the order OK writes them; a failure keeps the dialog open on its field.
    if (!fields_.CheckNotes(*ui_->notesEdit) || !fields_.CheckCodes(*ui_->prefixEdit) ||
        !fields_.CheckCodes(*ui_->suffixEdit))
        return;
    QDialog::accept();
}
