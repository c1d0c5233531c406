#include "ui/editors/fmuStdKey.h"

#include "model/CodeTable.h"
#include "ui/common/AccessibleNames.h"
#include "ui_StdKeyDialog.h"

TfmStdKey::TfmStdKey(const TCodeTables& tables, QWidget* parent)
    : QDialog(parent), tables_(tables), ui_(std::make_unique<Ui::StdKeyDialog>()) {
    ui_->setupUi(this);
    NameItemViewsByLabels(*this);
    for (int i = 0; i < tables_.Count(); ++i)
        ui_->codesetList->addItem(tables_.Items(i)->Name());
    connect(ui_->codesetList, &QComboBox::currentIndexChanged, this, &TfmStdKey::FillKeys);
    connect(ui_->keyList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    FillKeys();
}

TfmStdKey::~TfmStdKey() = default;

void TfmStdKey::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui_->keyList->setFocus();
}

const TCodeTable* TfmStdKey::CurrentTable() const {
    const int index = ui_->codesetList->currentIndex();
    return index >= 0 && index < tables_.Count() ? tables_.Items(index) : nullptr;
}

void TfmStdKey::FillKeys() {
    ui_->keyList->clear();
    if (const TCodeTable* table = CurrentTable()) {
        const TScanCodes& codes = table->Codes();
        for (int i = 0; i < codes.Count(); ++i) {
            if (codes.Items(i)->CodeType() == ctMake)
                ui_->keyList->addItem(codes.Items(i)->Text());
        }
    }
    ui_->keyList->setCurrentRow(0);
}

// Each key is a make entry followed by its break entry.
const TScanCode* TfmStdKey::Entry(int offset) const {
    const TCodeTable* table = CurrentTable();
    const int row = ui_->keyList->currentRow();
    if (!table || row < 0)
        return nullptr;
    const int index = 2 * row + offset;
    return index < table->Codes().Count() ? table->Codes().Items(index) : nullptr;
}

const TScanCode* TfmStdKey::MakeCode() const {
    return Entry(0);
}

const TScanCode* TfmStdKey::BreakCode() const {
    return Entry(1);
}
