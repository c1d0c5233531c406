/*
 * Builds the whole dialog in its constructor; afterwards it only waits for one of its ways out. OK
 * accepts it, while the update button ends it with a result of its own, which leaves the check
 * itself to the caller of exec().
 */
#include "ui/main/fmuAbout.h"

#include "ui/common/AppTitle.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmAbout::TfmAbout(const QString& driverVersion, const QString& supportAddress, QWidget* parent)
    : QDialog(parent), versions_(new QListWidget(this)), checkButton_(nullptr) {
    setWindowTitle(tr("About"));

    auto* title = new QLabel(AppTitle(), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto* description = new QLabel(tr("Layout editor for programmable POS keyboards"), this);
    description->setAlignment(Qt::AlignCenter);

    // The two lines line up their colons, so they are shown in a fixed-pitch face.
    versions_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    versions_->setAccessibleName(tr("Versions"));
    versions_->addItem(tr("Program version     : ") + FileVersionText());
    versions_->addItem(tr("PS/2 driver version : ") + driverVersion);
    versions_->setFocusPolicy(Qt::NoFocus);
    // The hints depend on the font and the items, so both are set before measuring: two rows, the
    // frame on both sides and 4 pixels to spare.
    versions_->setFixedHeight(versions_->sizeHintForRow(0) * 2 + 2 * versions_->frameWidth() + 4);
    versions_->setMinimumWidth(versions_->sizeHintForColumn(0) + 2 * versions_->frameWidth() + 8);

    // Both values go into one arg() call, so a percent sign in the first is not taken for a
    // placeholder of the second.
    auto* links =
        new QLabel(tr("<a href=\"%1\">%1</a><br>Technical support: <a href=\"mailto:%2\">%2</a>")
                       .arg(WebSite, supportAddress),
                   this);
    links->setOpenExternalLinks(true);
    links->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    checkButton_ = buttons->addButton(tr("&Check for updates..."), QDialogButtonBox::ActionRole);
    // A button in the action role does not close the dialog by itself. The result 2 differs from
    // Rejected (0) and Accepted (1).
    connect(checkButton_, &QPushButton::clicked, this, [this] { done(CheckForUpdates); });

    auto* box = new QVBoxLayout(this);
    box->setSpacing(10);
    box->setContentsMargins(16, 16, 16, 12);
    box->addWidget(title);
    box->addWidget(description);
    box->addWidget(versions_);
    box->addWidget(links);
    box->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    box->setSizeConstraint(QLayout::SetFixedSize);
}
