/*
 * Shows the recovery copies in a table that is only for reading and turns the button pressed into
 * the dialog's result code. Everything is set up in the constructor; the copies themselves are
 * neither restored nor deleted here, so the caller has to act on the result.
 */
#include "ui/main/fmuRecovery.h"

#include "support/RecoveryStore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmRecovery::TfmRecovery(const QList<TRecoveryCopy>& copies, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this)) {
    setWindowTitle(tr("Recover layouts"));
    auto* text = new QLabel(tr("Tastix did not end normally. These layouts had changes "
                               "that were not saved:"),
                            this);
    text->setWordWrap(true);

    list_->setHeaderLabels({tr("Name"), tr("File"), tr("Time")});
    list_->setRootIsDecorated(false);
    // The answer applies to all copies together, so rows cannot be picked, and the keyboard focus
    // stays with the buttons.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    const QLocale locale;
    for (const TRecoveryCopy& copy : copies) {
        const QString file = copy.Info.FileName.isEmpty()
                                 ? tr("(never saved)")
                                 : QDir::toNativeSeparators(copy.Info.FileName);
        auto* item = new QTreeWidgetItem(
            list_, {copy.Info.Name, file, locale.toString(copy.Time, QLocale::ShortFormat)});
        // The tool tip gives the whole path when the column is too narrow for it.
        item->setToolTip(1, file);
    }
    // Room beside each column's widest text, so that the columns do not run together.
    const int gap = fontMetrics().averageCharWidth() * 3;
    for (int column = 0; column < list_->columnCount(); ++column) {
        list_->resizeColumnToContents(column);
        // With an average character 7 pixels wide the gap is 21, so a column fitted to 100 pixels
        // becomes 121.
        list_->setColumnWidth(column, list_->columnWidth(column) + gap);
    }
    list_->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    recover_ = buttons->addButton(tr("Recover"), QDialogButtonBox::AcceptRole);
    discard_ = buttons->addButton(tr("&Discard"), QDialogButtonBox::DestructiveRole);
    recover_->setDefault(true);
    // The button box does not close the dialog by itself, so each button ends it with its own
    // code. Escape gives Rejected, which is neither of the two answers.
    connect(recover_, &QPushButton::clicked, this, [this] { done(Recover); });
    connect(discard_, &QPushButton::clicked, this, [this] { done(Discard); });

    auto* box = new QVBoxLayout(this);
    box->addWidget(text);
    box->addWidget(list_, 1);
    box->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 16);
}
