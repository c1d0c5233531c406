/*
 * Builds the error dialog from the standard critical icon, the message and two buttons that end it
 * with different results.
 */
#include "ui/common/ErrorWindow.h"

#include "ui_ErrorWindow.h"

#include <QPushButton>
#include <QStyle>

TfmError::TfmError(const QString& message, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmError>()) {
    ui_->setupUi(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui_->icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    ui_->message->setText(message);
    QPushButton* ok = ui_->buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // With ActionRole the button box neither accepts nor rejects the dialog for this button; the
    // handler below ends it with SendReport, a value apart from Accepted and Rejected.
    QPushButton* send = ui_->buttons->addButton(tr("&Send report"), QDialogButtonBox::ActionRole);
    send->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(send, &QPushButton::clicked, this, [this] { done(SendReport); });
    setSizeGripEnabled(false);
}

// Defined here because unique_ptr needs the complete Ui::TfmError to delete it, and the header
// only declares that class.
TfmError::~TfmError() = default;
