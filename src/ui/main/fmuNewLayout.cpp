/*
 * Lists the keyboard models in a tree and draws the key grid of the current one. The rows are
 * built once in the constructor, and each keeps its model's ID in the user data of the first
 * column. That ID is the link between row and model: Open searches for it, ChosenID returns it and
 * ShowPicture looks the keyboard up by it.
 */
#include "ui/main/fmuNewLayout.h"

#include "model/Keyboard.h"
#include "model/Keyboards.h"
#include "ui/common/AccessibleNames.h"
#include "ui_NewLayoutDialog.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int CellSize = 12;
constexpr int CellGap = 2;

// The descriptive parameters name a scroll wheel by a group of its own.
bool HasWheel(const TKeyboard& keyboard) {
    const TKeyboardParams& params = keyboard.Params();
    for (int i = 0; i < params.Count(); ++i) {
        // A plain parameter of that name does not count, only a group does; upper and lower case
        // are treated alike.
        if (params.Items(i)->IsGroup() &&
            params.Items(i)->Name().compare(QLatin1String("Scroll wheel"), Qt::CaseInsensitive) ==
                0)
            return true;
    }
    return false;
}

QString ReaderText(const TKeyboard& keyboard) {
    if (!keyboard.HasReader())
        return TfmNewLayout::tr("None");
    // Lists just the tracks present: a reader with tracks 1 and 3 gives "Tracks 1, 3".
    QStringList tracks;
    for (const auto& [number, present] :
         {std::pair{1, keyboard.Track1()}, {2, keyboard.Track2()}, {3, keyboard.Track3()}}) {
        if (present)
            tracks << QString::number(number);
    }
    return TfmNewLayout::tr("Tracks %1").arg(tracks.join(QStringLiteral(", ")));
}

} // namespace

TfmNewLayout::TfmNewLayout(const TKeyboards& keyboards, QWidget* parent)
    : QDialog(parent), keyboards_(keyboards), ui_(std::make_unique<Ui::NewLayoutDialog>()) {
    ui_->setupUi(this);
    for (int i = 0; i < keyboards_.Count(); ++i) {
        const TKeyboard& keyboard = *keyboards_.Items(i);
        auto* item = new QTreeWidgetItem(ui_->modelList);
        item->setText(0, keyboard.Name());
        // Height comes before width: a grid 16 wide and 8 high reads "8 × 16".
        item->setText(1, tr("%1 keys, %2 × %3")
                             .arg(keyboard.KeyDefs().Count())
                             .arg(keyboard.Height())
                             .arg(keyboard.Width()));
        item->setText(2, QString::number(keyboard.Layers()));
        item->setText(3, ReaderText(keyboard));
        item->setText(4, HasWheel(keyboard) ? tr("Yes") : tr("No"));
        item->setData(0, Qt::UserRole, keyboard.ID());
    }
    for (int column = 0; column < ui_->modelList->columnCount(); ++column)
        ui_->modelList->resizeColumnToContents(column);
    // The header's length is the sum of the fitted column widths, so the columns fit side by side
    // with a little to spare.
    ui_->modelList->setMinimumWidth(ui_->modelList->header()->length() + 24);
    // Connected after the rows are in, so that filling the list draws no pictures.
    connect(ui_->modelList, &QTreeWidget::currentItemChanged, this, &TfmNewLayout::ShowPicture);
    NameItemViewsByLabels(*this);
}

TfmNewLayout::~TfmNewLayout() = default;

void TfmNewLayout::Open(int keyboardID) {
    QTreeWidget& list = *ui_->modelList;
    QTreeWidgetItem* chosen = list.topLevelItemCount() > 0 ? list.topLevelItem(0) : nullptr;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->data(0, Qt::UserRole).toInt() == keyboardID)
            chosen = list.topLevelItem(i);
    }
    list.setCurrentItem(chosen);
    // Called directly as well, because setCurrentItem emits nothing when the chosen row is already
    // the current one, as when the dialog is opened again for the same model.
    ShowPicture();
    list.setFocus();
}

int TfmNewLayout::ChosenID() const {
    const QTreeWidgetItem* item = ui_->modelList->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TfmNewLayout::ShowPicture() {
    // Without a current row the ID is -1; if no keyboard is found, an empty pixmap clears the old
    // picture.
    const TKeyboard* keyboard = keyboards_.FindByID(ChosenID());
    ui_->gridPicture->setPixmap(keyboard ? GridPicture(*keyboard, palette()) : QPixmap());
}

QPixmap TfmNewLayout::GridPicture(const TKeyboard& keyboard, const QPalette& palette) {
    // Each cell takes 12 + 2 = 14 pixels, and one more gap closes the far edge: a grid 3 wide is 3
    // * 14 + 2 = 44 pixels.
    const int step = CellSize + CellGap;
    QPixmap picture(std::max(1, keyboard.Width() * step + CellGap),
                    std::max(1, keyboard.Height() * step + CellGap));
    // The background shows through as the gaps, and also at positions that no key definition
    // covers.
    picture.fill(palette.color(QPalette::Mid));
    QPainter painter(&picture);
    for (int i = 0; i < keyboard.KeyDefs().Count(); ++i) {
        const TKeyDef& key = *keyboard.KeyDefs().Items(i);
        // Key positions count from 1: Left 1 starts at pixel 2, Left 3 at 2 + 2 * 14 = 30.
        painter.fillRect(CellGap + (key.Left() - 1) * step, CellGap + (key.Top() - 1) * step,
                         CellSize, CellSize, palette.color(QPalette::Base));
    }
    return picture;
}
