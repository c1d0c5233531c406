#include "ui/editors/fmuKeyboard.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keyboards.h"
#include "model/Keys.h"
#include "model/Layers.h"
#include "ui_KeyboardDialog.h"

#include <QSet>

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
    if (ChosenID() < 0)
        return;
    TUpdateLock lock(layout);
    QSet<int> oldNumbers;
    if (layout.Layers()->Count() > 0) {
        const TKeys& keys = *layout.Layers()->Items(0)->Keys();
        for (int i = 0; i < keys.Count(); ++i)
            oldNumbers << keys.Items(i)->Number();
    }
    layout.SetKeyboard(keyboards_.ItemByID(ChosenID()));
    // Keys the old model did not have start as empty macros, which the key dialog can edit.
    for (int layer = 0; layer < layout.Layers()->Count(); ++layer) {
        const TKeys& keys = *layout.Layers()->Items(layer)->Keys();
        for (int i = 0; i < keys.Count(); ++i) {
            TKey& key = *keys.Items(i);
            if (key.KeyType() == ktNone && !oldNumbers.contains(key.Number()))
                key.SetKeyType(ktMacros);
        }
    }
}

bool TfmKeyboard::Execute(TKBLayout& layout) {
    Open(layout);
    if (services_.Modal(*this) != QDialog::Accepted)
        return false;
    Apply(layout);
    return true;
}
