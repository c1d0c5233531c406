/*
 * Runs one update check at a time as an asynchronous request and shows the outcome in a reusable
 * window. StartCheck drops a request still under way, clears the window and sends a new one, whose
 * bytes gather in received_. ReplyFinished then tells apart a file that is too large, a file
 * received, an answer without the file and no answer at all. UpdateFileReceived compares the
 * versions and prepares the download link. A check ends in Finish, which emits CheckFinished,
 * unless a newer check replaces it first.
 */
#include "ui/main/fmuUpdates.h"

#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "ui/common/AppTitle.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString LogName = QStringLiteral("TfmUpdates.GetUpdateFile");

// Server text shown as it is: never read as markup.
QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Keeps other schemes, such as local files, away from the desktop's opener. An address typed
// without its scheme is refused too, since QUrl then finds no host in it.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

// The program's name is its file name without the last suffix, so "app.exe" gives "app";
// StartCheck builds the update file's address from it.
TfmUpdates::TfmUpdates(TAppSettings& settings, TLogFile& log, QWidget* parent)
    : QDialog(parent), settings_(settings), log_(log), network_(new QNetworkAccessManager(this)),
      installed_(TFileVersion::Parse(FileVersionText())),
      programName_(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      installedLine_(PlainLabel(this)), currentLine_(PlainLabel(this)), textLine_(PlainLabel(this)),
      link_(new QLabel(this)), errorIcon_(new QLabel(this)), errorLine_(PlainLabel(this)) {
    setObjectName(QStringLiteral("fmUpdates"));
    setWindowTitle(tr("Check for updates"));
    setModal(false);

    // The one label here that reads markup, so text put into it has to be escaped first.
    link_->setTextFormat(Qt::RichText);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Goes through OpenDownloadPage instead of letting the label open the link, so that an opener
    // set with SetUrlOpener is used here as well.
    connect(link_, &QLabel::linkActivated, this, [this] { OpenDownloadPage(); });
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    errorIcon_->setPixmap(style()
                              ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                              .pixmap(iconSize, iconSize));

    // The list of changes can be long; it scrolls instead of growing the window.
    auto* textArea = new QScrollArea(this);
    textArea->setWidget(textLine_);
    textArea->setWidgetResizable(true);
    textArea->setFrameShape(QFrame::NoFrame);
    textArea->setMinimumHeight(60);
    textArea->setAccessibleName(tr("Changes"));
    textLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* errorRow = new QHBoxLayout;
    errorRow->addWidget(errorIcon_);
    errorRow->addWidget(errorLine_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Hiding does not stop a check: the request goes on, and its result is written into the hidden
    // window.
    connect(buttons, &QDialogButtonBox::accepted, this, &QWidget::hide);

    auto* box = new QVBoxLayout(this);
    box->addWidget(installedLine_);
    box->addWidget(currentLine_);
    box->addLayout(errorRow);
    box->addWidget(textArea, 1);
    box->addWidget(link_);
    box->addWidget(buttons);
    resize(440, 280);
    Reset();
}

void TfmUpdates::Reset() {
    for (QWidget* line : {static_cast<QWidget*>(installedLine_),
                          static_cast<QWidget*>(currentLine_), static_cast<QWidget*>(link_),
                          static_cast<QWidget*>(errorIcon_), static_cast<QWidget*>(errorLine_)})
        line->hide();
    // The text is cleared but not hidden, because it fills the scroll area that keeps its place in
    // the window.
    textLine_->clear();
}

void TfmUpdates::ShowText(const QString& text) {
    QString shown = text;
    // The file may come with Windows line ends; a label shows "\r" as nothing useful.
    shown.remove(QLatin1Char('\r'));
    textLine_->setText(shown);
}

void TfmUpdates::StartCheck(bool silent) {
    if (reply_) {
        // Disconnected before the abort, because abort emits finished and ReplyFinished would then
        // handle the old request. A check replaced this way sends no CheckFinished.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    silent_ = silent;
    received_.clear();
    tooLarge_ = false;
    Reset();
    // A silent check leaves the window's visibility alone: if it is already open, the new result
    // appears there.
    if (!silent) {
        show();
        raise();
        activateWindow();
    }

    const QString baseUrl = settings_.UpdateBaseUrl().trimmed();
    if (baseUrl.isEmpty()) {
        log_.Debug(LogName +
                   QStringLiteral(": no update server is set (setting \"UpdateBaseUrl\")"));
        ShowText(tr("No update server is set. Enter the server's address as "
                    "\"UpdateBaseUrl\" in the settings file:\n%1")
                     .arg(settings_.FileName()));
        // Here CheckFinished is emitted before StartCheck returns, so a caller who waits for it
        // must be connected beforehand.
        Finish();
        return;
    }
    log_.Debug(LogName);
    try {
        QNetworkRequest request(UpdateFileUrl(baseUrl, programName_));
        // Qt aborts the request when no data moves for 20 seconds; it then ends in ReplyFinished
        // like any other failure.
        request.setTransferTimeout(TransferTimeoutMs);
        reply_ = network_->get(request);
        connect(reply_, &QNetworkReply::readyRead, this, [this] {
            received_ += reply_->readAll();
            // Tested while the data arrives, so that an oversized file is not gathered to its end.
            // The flag is set before abort, which can run ReplyFinished before it returns and so
            // set reply_ to null; nothing may use reply_ after that call.
            if (received_.size() > MaxUpdateFileSize) {
                tooLarge_ = true;
                reply_->abort();
            }
        });
        connect(reply_, &QNetworkReply::finished, this, &TfmUpdates::ReplyFinished);
        ShowText(tr("Connecting to the update server..."));
        log_.Debug(LogName + QStringLiteral(": OK"));
    } catch (const EError& e) {
        // An EError raised while the request is being prepared ends the check at once, with its
        // message in the window.
        log_.Error(LogName + QStringLiteral(": ") + e.Message());
        ShowText(e.Message());
        Finish();
    }
}

void TfmUpdates::ReplyFinished() {
    QNetworkReply* reply = reply_;
    // Cleared first, so that Checking() is already false when CheckFinished goes out and a handler
    // may start another check.
    reply_ = nullptr;
    reply->deleteLater();
    // Fetches what came in after the last readyRead; the size is therefore tested again below.
    received_ += reply->readAll();
    // A status exists only if the server answered. A 404 has both an error and a status and gives
    // "not found"; a refused connection has no status and gives the connection failure.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Comes before the error test, because the abort for size also leaves an error in the reply.
    if (tooLarge_ || received_.size() > MaxUpdateFileSize) {
        installedLine_->setText(tr("Installed program version: ") + installed_.ToString());
        installedLine_->show();
        ShowText(
            tr("Update file corrupted: it is larger than %1 KB").arg(MaxUpdateFileSize / 1024));
    } else if (reply->error() == QNetworkReply::NoError) {
        UpdateFileReceived(received_);
    } else if (status.isValid()) {
        // The server answered, but without the file.
        ShowText(tr("Update file not found on server"));
    } else {
        ShowConnectionFailure();
    }
    received_.clear();
    Finish();
}

void TfmUpdates::UpdateFileReceived(const QByteArray& bytes) {
    try {
        // Parsed before any line is filled in: if this throws, only the error's message is shown.
        const TUpdateFile file = TUpdateFile::Parse(QString::fromUtf8(bytes));
        installedLine_->setText(tr("Installed program version: ") + installed_.ToString());
        installedLine_->show();
        currentLine_->setText(tr("Current version: ") + file.VersionText);
        currentLine_->show();
        if (!file.HasVersionTag) {
            ShowText(tr("Update file corrupted"));
            return;
        }
        // An equal or older version on the server ends here, and a silent check then leaves the
        // window hidden.
        if (!IsNewerVersion(TFileVersion::Parse(file.VersionText), installed_)) {
            ShowText(tr("You have last program version"));
            link_->hide();
            return;
        }
        // ShowText takes the "\r" out again, so "\n\r\n\r" leaves one blank line.
        ShowText(tr("New program version is available.") + QStringLiteral("\n\r\n\r") +
                 tr("Changes in new version:") + file.Changes + QStringLiteral("\n\r") +
                 tr("To download new version follow this link"));
        // Without a download page of its own the server's address is the place to go.
        const QUrl page(settings_.UpdateDownloadPage().trimmed().isEmpty()
                            ? settings_.UpdateBaseUrl().trimmed()
                            : settings_.UpdateDownloadPage().trimmed());
        // An address that is no web address becomes an empty QUrl: the link stays hidden and
        // OpenDownloadPage does nothing.
        downloadPage_ = IsWebAddress(page) ? page : QUrl();
        if (downloadPage_.isValid()) {
            // Escaped for HTML after the URL encoding, since an "&" or a quote in the address
            // would otherwise be read as part of the markup.
            link_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(downloadPage_.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                    downloadPage_.toDisplayString().toHtmlEscaped()));
            link_->show();
        }
        // Unlike a check the user asked for, a silent one does not call activateWindow.
        if (silent_) {
            show();
            raise();
        }
    } catch (const EError& e) {
        ShowText(e.Message());
    }
}

void TfmUpdates::ShowConnectionFailure() {
    installedLine_->hide();
    currentLine_->hide();
    // Removes the "Connecting" text that StartCheck left there.
    textLine_->clear();
    errorLine_->setText(tr("Update server is unavailable"));
    errorIcon_->show();
    errorLine_->show();
}

void TfmUpdates::Finish() {
    emit CheckFinished();
}

void TfmUpdates::OpenDownloadPage() {
    if (downloadPage_.isValid())
        openUrl_(downloadPage_);
}
