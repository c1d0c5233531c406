/*
 * Takes a code typed as hexadecimal text and converts it to bytes on request; each showing selects
 * and focuses the field again.
 */
#include "ui/editors/fmuCstKey.h"

#include "support/HexText.h"
#include "ui_CstKeyDialog.h"

TfmCstKey::TfmCstKey(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CstKeyDialog>()) {
    ui_->setupUi(this);
}

TfmCstKey::~TfmCstKey() = default;

QByteArray TfmCstKey::Bytes() const {
    return HexToBytes(ui_->codeEdit->text());
}

void TfmCstKey::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui_->codeEdit->selectAll();
    ui_->codeEdit->setFocus();
}
