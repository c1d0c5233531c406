/*
 * Edits the codes and notes of four wheel actions through one table, Items, which ties each
 * action's getter on the model to its two fields and their page. Open, accept and Execute walk
 * that table to load, check and write. accept only checks, and the wheel is written after the
 * dialog has closed, so a refused text or Cancel leaves it untouched.
 */
#include "ui/sections/fmuScrollWheel.h"

#include "model/ScrollWheel.h"
#include "ui/sections/SectionWrites.h"
#include "ui_ScrollWheelDialog.h"

TfmScrollWheel::TfmScrollWheel(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
                               QWidget* parent)
    : QDialog(parent), fields_(codes, notes, std::move(services)),
      ui_(std::make_unique<Ui::ScrollWheelDialog>()) {
    ui_->setupUi(this);
    const QList<TCodesMenuEntry> menu = AddCodesEntries(TCodesNoun::ScanCodes);
    // The rows follow the order of Items, because the loop joins them by index: row 2 must be the
    // single click in both.
    const std::tuple<QToolButton*, QToolButton*, QToolButton*> buttons[] = {
        {ui_->scrollUpCodesButton, ui_->scrollUpNotesButton, ui_->scrollUpPlayButton},
        {ui_->scrollDownCodesButton, ui_->scrollDownNotesButton, ui_->scrollDownPlayButton},
        {ui_->singleClickCodesButton, ui_->singleClickNotesButton, ui_->singleClickPlayButton},
        {ui_->doubleClickCodesButton, ui_->doubleClickNotesButton, ui_->doubleClickPlayButton}};
    const QList<TItemFields> items = Items();
    for (int i = 0; i < items.size(); ++i) {
        const auto& [codesButton, notesButton, playButton] = buttons[i];
        fields_.AddCodes(*items[i].Codes, *codesButton, menu);
        fields_.AddNotes(*items[i].Notes, *notesButton, *playButton);
    }
}

// Defined here, where Ui::ScrollWheelDialog is a complete type, as unique_ptr needs to delete it.
TfmScrollWheel::~TfmScrollWheel() = default;

QList<TfmScrollWheel::TItemFields> TfmScrollWheel::Items() const {
    return {{&TScrollWheel::ScrollUp, ui_->scrollUpCodesEdit, ui_->scrollUpNotesEdit,
             ui_->scrollingPage},
            {&TScrollWheel::ScrollDown, ui_->scrollDownCodesEdit, ui_->scrollDownNotesEdit,
             ui_->scrollingPage},
            {&TScrollWheel::SingleClick, ui_->singleClickCodesEdit, ui_->singleClickNotesEdit,
             ui_->clickPage},
            {&TScrollWheel::DoubleClick, ui_->doubleClickCodesEdit, ui_->doubleClickNotesEdit,
             ui_->clickPage}};
}

bool TfmScrollWheel::Execute(TScrollWheel& wheel) {
    Open(wheel);
    if (fields_.Services().Modal(*this) != QDialog::Accepted)
        return false;
    // Checked by OK: these writes cannot fail any more.
    fields_.Services().Run([this, &wheel] {
        // Held across the whole loop, so that the eight texts form one update of the wheel.
        TUpdateLock lock(wheel);
        for (const TItemFields& fields : Items()) {
            // Calls the getter through its member pointer; for the first entry this is
            // wheel.ScrollUp().
            TWheelItem& item = *(wheel.*fields.Item)();
            WriteNotesText(*item.Notes(), fields.Notes->text());
            item.Codes()->SetText(fields.Codes->text());
        }
    });
    return true;
}

void TfmScrollWheel::Open(const TScrollWheel& wheel) {
    for (const TItemFields& fields : Items()) {
        const TWheelItem& item = *(wheel.*fields.Item)();
        fields.Codes->setText(item.Codes()->GetText());
        fields.Notes->setText(item.Notes()->GetText());
    }
    ui_->pages->setCurrentIndex(0);
    ui_->scrollUpCodesEdit->setFocus();
}

void TfmScrollWheel::accept() {
    for (const TItemFields& fields : Items()) {
        // Notes are checked before codes within an action. With bad codes for scroll down and bad
        // notes for single click, the dialog stops at the codes of scroll down.
        for (QLineEdit* field : {fields.Notes, fields.Codes}) {
            const bool valid =
                field == fields.Notes ? fields_.CheckNotes(*field) : fields_.CheckCodes(*field);
            if (!valid) {
                // The failing field's page comes forward, so that the focus can reach it.
                ui_->pages->setCurrentWidget(fields.Page);
                field->setFocus();
                return;
            }
        }
    }
    QDialog::accept();
}
