/*
 * Lets the user pick a key from a code table and returns its make and break entries. Choosing a
 * code set refills the list through FillKeys, which then runs ApplyFilter. The filter hides rows
 * and never removes them, because Entry works out the table position from the row number. This
 * holds as long as make and break entries alternate in the table, starting with a make entry.
 */
#include "ui/editors/fmuStdKey.h"

#include "model/CodeTable.h"
#include "ui/common/AccessibleNames.h"
#include "support/HexText.h"
#include "ui_StdKeyDialog.h"

#include <QKeyEvent>

TfmStdKey::TfmStdKey(const TCodeTables& tables, QWidget* parent)
    : QDialog(parent), tables_(tables), ui_(std::make_unique<Ui::StdKeyDialog>()) {
    ui_->setupUi(this);
    NameItemViewsByLabels(*this);
    // Filled before the signal is connected, so adding items does not call FillKeys; the
    // constructor calls it once at the end. Positions in the box equal table indexes, which
    // CurrentTable relies on.
    for (int i = 0; i < tables_.Count(); ++i)
        ui_->codesetList->addItem(tables_.Items(i)->Name());
    connect(ui_->codesetList, &QComboBox::currentIndexChanged, this, &TfmStdKey::FillKeys);
    connect(ui_->keyList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ui_->filterEdit, &QLineEdit::textChanged, this, &TfmStdKey::ApplyFilter);
    ui_->filterEdit->installEventFilter(this);
    FillKeys();
}

TfmStdKey::~TfmStdKey() = default;

void TfmStdKey::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Clearing a filter that held text runs ApplyFilter through textChanged, so every key is shown
    // again and the earlier choice is kept.
    ui_->filterEdit->clear();
    ui_->filterEdit->setFocus();
}

bool TfmStdKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->filterEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // The list gets the key press while the focus stays in the filter, so typing can go
            // on. Returning true keeps the field from handling the key as well.
            QCoreApplication::sendEvent(ui_->keyList, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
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
    ApplyFilter();
}

void TfmStdKey::ApplyFilter() {
    const QString text = ui_->filterEdit->text().trimmed();
    QString hex = text;
    // Spaces are dropped for the code comparison only, so "E0 1C" is searched as "E01C"; names are
    // compared with the spaces kept.
    hex.remove(QLatin1Char(' '));
    const TCodeTable* table = CurrentTable();
    QListWidget& list = *ui_->keyList;
    for (int row = 0; row < list.count(); ++row) {
        const int index = 2 * row;
        const TScanCode* entry =
            table && index < table->Codes().Count() ? table->Codes().Items(index) : nullptr;
        // The code sent (the make code) or the key's PC scan code, in hexadecimal.
        const auto codeHolds = [&](const QByteArray& bytes) {
            return !hex.isEmpty() && BytesToHex(bytes).contains(hex, Qt::CaseInsensitive);
        };
        const bool shown = text.isEmpty() ||
                           list.item(row)->text().contains(text, Qt::CaseInsensitive) ||
                           (entry && (codeHolds(entry->Code()) || codeHolds(entry->ScanCode())));
        list.item(row)->setHidden(!shown);
    }
    // The choice stays among the keys shown.
    if (list.currentItem() && !list.currentItem()->isHidden())
        return;
    for (int row = 0; row < list.count(); ++row) {
        if (!list.item(row)->isHidden()) {
            list.setCurrentRow(row);
            return;
        }
    }
    // With no key shown there is no current row, so Entry returns null and a hidden key cannot be
    // taken.
    list.setCurrentRow(-1);
}

// Each key is a make entry followed by its break entry.
const TScanCode* TfmStdKey::Entry(int offset) const {
    const TCodeTable* table = CurrentTable();
    const int row = ui_->keyList->currentRow();
    if (!table || row < 0)
        return nullptr;
    // Row 3 has its make entry at 6 and its break entry at 7. The bound check gives null if the
    // table ends before that.
    const int index = 2 * row + offset;
    return index < table->Codes().Count() ? table->Codes().Items(index) : nullptr;
}

const TScanCode* TfmStdKey::MakeCode() const {
    return Entry(0);
}

const TScanCode* TfmStdKey::BreakCode() const {
    return Entry(1);
}
