#include "ui/editors/fmuKeyboard.h"

#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "ui_KeyboardDialog.h"

TfmKeyboard::TfmKeyboard(const TKeyboards& keyboards, TEditorServices services, QWidget* parent)
    : QDialog(parent), keyboards_(keyboards), services_(std::move(services)),
      ui_(std::make_unique<Ui::KeyboardDialog>()) {
    ui_->setupUi(this);
}

TfmKeyboard::~TfmKeyboard() = default;

void TfmKeyboard::Open(const TKBLayout& layout) {
    // Filled at every opening: the models are read after the dialogs are made.
    ui_->modelList->clear();
    const int current = layout.HasKeyboard() ? layout.KeyboardID() : -1;
    for (int i = 0; i < keyboards_.Count(); ++i) {
        const TKeyboard& keyboard = *keyboards_.Items(i);
        auto* item = new QListWidgetItem(keyboard.Name(), ui_->modelList);
        item->setData(Qt::UserRole, keyboard.ID());
        if (keyboard.ID() == current && !ui_->modelList->currentItem())
            ui_->modelList->setCurrentItem(item);
    }
    ui_->modelList->setFocus();
}

int TfmKeyboard::ChosenID() const {
    const QListWidgetItem* item = ui_->modelList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TfmKeyboard::Apply(TKBLayout& layout) const {
    if (ChosenID() >= 0)
        layout.SetKeyboard(keyboards_.ItemByID(ChosenID()));
}

bool TfmKeyboard::Execute(TKBLayout& layout) {
    Open(layout);
    if (services_.Modal(*this) != QDialog::Accepted)
        return false;
    Apply(layout);
    return true;
}
