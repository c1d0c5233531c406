/*
 * Shows a device report as rows of name and value, with a status line below, and copies its text
 * form to the clipboard. The dialog owns the report, but Fill and CopyToClipboard just read what
 * it holds at that moment. Fill must therefore be called again after the report changes, or the
 * window keeps the old rows.
 */
#include "ui/device/fmuInfo.h"

#include "ui/common/ShownMessage.h"
#include "ui_InfoWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QStyle>

namespace {

constexpr int NameWidth = 230;
constexpr int StatusImageSize = 32;

} // namespace

TfmInfo::TfmInfo(TKeyboardManager& manager, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmInfo>()), report_(manager) {
    ui_->setupUi(this);
    ui_->rows->header()->resizeSection(0, NameWidth);
    ui_->rows->setAccessibleName(windowTitle());
    ui_->copyButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    ui_->statusImage->setPixmap(WarningIcon().pixmap(StatusImageSize));
    ui_->statusImage->hide();
    connect(ui_->copyButton, &QPushButton::clicked, this, &TfmInfo::CopyToClipboard);
}

TfmInfo::~TfmInfo() = default;

QIcon TfmInfo::WarningIcon() const {
    // The style's own icon stands in where the desktop theme has no warning icon.
    return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                            style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void TfmInfo::Fill() {
    ui_->rows->clear();
    // The tree given as parent takes ownership of each row, and clear() above deletes those of the
    // previous call.
    for (const TKeyboardReport::TRow& row : report_.Rows())
        new QTreeWidgetItem(ui_->rows, {ShownMessage(row.first), ShownMessage(row.second)});
    auto* shortings = new QTreeWidgetItem(ui_->rows, {ShownMessage(report_.ShortingsCaption()),
                                                      ShownMessage(report_.ShortingsValue())});
    if (report_.Shorted())
        shortings->setIcon(0, WarningIcon());
    // Set on each call in both directions, so a warning from an earlier report disappears once the
    // layout is in order.
    ui_->statusImage->setVisible(report_.LayoutError());
    ui_->statusText->setText(ShownMessage(report_.StatusText()));
}

void TfmInfo::CopyToClipboard() const {
    QApplication::clipboard()->setText(report_.Text());
}
