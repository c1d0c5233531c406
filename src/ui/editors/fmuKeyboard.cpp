/*
 * Lists the known keyboard models, lets the user choose one and binds the layout to it. Execute
 * fills the list through Open, runs the dialog and calls Apply only after acceptance. In between,
 * accept compares the chosen model with the layout and asks before anything would be lost. The
 * comparison needs layout_, which is set only while the dialog runs.
 */
#include "ui/editors/fmuKeyboard.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/KeyLock.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"
#include "model/Keys.h"
#include "model/Layers.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Prompt.h"
#include "ui_KeyboardDialog.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// "item 3" or "items 3 to 4", of the numbers from `first` to `last`.
QString NumberRange(const char* one, const char* range, int first, int last) {
    if (first == last)
        return QCoreApplication::translate("TfmKeyboard", one).arg(first);
    // The callers mark both texts for translation under the context "TfmKeyboard", so the lookup
    // has to use the same one.
    return QCoreApplication::translate("TfmKeyboard", range).arg(first).arg(last);
}

} // namespace

QStringList PartsRemovedByModel(const TKBLayout& layout, const TKeyboard& keyboard) {
    QStringList parts;
    const int layers = layout.Layers()->Count();
    if (keyboard.Layers() < layers)
        parts << NumberRange(QT_TRANSLATE_NOOP("TfmKeyboard", "layer %1"),
                             QT_TRANSLATE_NOOP("TfmKeyboard", "layers %1 to %2"),
                             keyboard.Layers() + 1, layers);
    if (layout.HasReader() && !keyboard.HasReader())
        parts << QCoreApplication::translate("TfmKeyboard", "the magnetic stripe reader");
    // The lock positions are counted on the first layer, and as 0 without layers. A model with no
    // positions loses the whole lock; one with 4 against a layout with 6 gives "key lock positions
    // 5 to 6".
    const int positions = layers > 0 ? layout.Layers()->Items(0)->KeyLock()->Count() : 0;
    if (keyboard.KeyPos() == 0 && positions > 0)
        parts << QCoreApplication::translate("TfmKeyboard", "the key lock");
    else if (keyboard.KeyPos() < positions)
        parts << NumberRange(QT_TRANSLATE_NOOP("TfmKeyboard", "key lock position %1"),
                             QT_TRANSLATE_NOOP("TfmKeyboard", "key lock positions %1 to %2"),
                             keyboard.KeyPos() + 1, positions);
    return parts;
}

TfmKeyboard::TfmKeyboard(const TKeyboards& keyboards, TEditorServices services, QWidget* parent)
    : QDialog(parent), keyboards_(keyboards), services_(std::move(services)),
      ui_(std::make_unique<Ui::KeyboardDialog>()) {
    ui_->setupUi(this);
    NameItemViewsByLabels(*this);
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
        // If several models share the ID, the first one stays selected.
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
    // Holds the layout's update lock across the rebinding and the key type changes, until the
    // method returns.
    TUpdateLock lock(layout);
    // The numbers are collected before SetKeyboard rebuilds the keys. If the old model ended at
    // key 60 and the new one has a key 61, that key becomes a macro, while a key 5 that had no
    // type before keeps none.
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
    // accept runs inside Modal and reads this pointer; it is reset at once so that it can't
    // outlive the caller's layout.
    layout_ = &layout;
    const bool accepted = services_.Modal(*this) == QDialog::Accepted;
    layout_ = nullptr;
    if (!accepted)
        return false;
    Apply(layout);
    return true;
}

// Returning without the base call keeps the dialog open for another choice. Without a chosen
// model, or outside Execute, there is nothing to compare and the dialog closes without a question.
void TfmKeyboard::accept() {
    const TKeyboard* keyboard = ChosenID() < 0 ? nullptr : keyboards_.FindByID(ChosenID());
    if (layout_ && keyboard) {
        const QStringList removed = PartsRemovedByModel(*layout_, *keyboard);
        if (!removed.isEmpty() &&
            !services_.Prompt.Confirm(this, windowTitle(),
                                      tr("Changing the model to %1 removes from this "
                                         "layout: %2.\nChange the model?")
                                          .arg(keyboard->Name(), removed.join(tr(", ")))))
            return;
    }
    QDialog::accept();
}
