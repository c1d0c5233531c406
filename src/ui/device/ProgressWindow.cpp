/*
 * Shows the progress of a running job and lets the user stop it. JobStarted starts a timer, and
 * Poll opens the window once the tracker reports elapsed time, then copies the tracker's figures
 * into the fields under its lock. The Stop button, Escape and closing the window all pass through
 * ConfirmStop before Finish stops the tracker and hides the dialog. jobRunning_ and asking_ settle
 * what happens when the job ends while the question is open.
 */
#include "ui/device/ProgressWindow.h"

#include "manager/Progress.h"
#include "ui/common/AppTitle.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui_ProgressWindow.h"

#include <QCloseEvent>
#include <QPushButton>
#include <mutex>

namespace {

// Lets the tracker's own Lock and Unlock guard a scope.
struct TProgressLock {
    // A reference, so the guard locks the shared tracker itself. std::lock_guard needs the
    // lower-case names below.
    TProgress& Progress;
    void lock() { Progress.Lock(); }
    void unlock() { Progress.Unlock(); }
};

} // namespace

TfmProgress::TfmProgress(TProgress& progress, IPrompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TfmProgress>()), progress_(progress), prompt_(prompt) {
    ui_->setupUi(this);
    // "Cancel operation?" goes below the window: the figures stay in sight while it is open.
    setProperty(PromptBelowProperty, QVariant::fromValue<QWidget*>(this));
    QPushButton* stop = ui_->buttons->addButton(tr("Stop"), QDialogButtonBox::RejectRole);
    stop->setIcon(QIcon::fromTheme(QStringLiteral("process-stop")));
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &TfmProgress::reject);
    timer_.setInterval(PollInterval);
    connect(&timer_, &QTimer::timeout, this, &TfmProgress::Poll);
}

TfmProgress::~TfmProgress() = default;

void TfmProgress::JobStarted() {
    jobRunning_ = true;
    Clear();
    timer_.start();
}

void TfmProgress::JobEnded() {
    jobRunning_ = false;
    timer_.stop();
    // A question still open returns into ConfirmStop, which sees the job is over.
    if (!asking_ && isVisible())
        Finish();
}

void TfmProgress::Clear() {
    for (QLineEdit* field : {ui_->statusText, ui_->percentText, ui_->elapsedText, ui_->sizeText,
                             ui_->speedText, ui_->doneText, ui_->positionText, ui_->countText})
        field->clear();
    ui_->progressBar->setMaximum(100);
    ui_->progressBar->setValue(0);
}

void TfmProgress::Poll() {
    if (!jobRunning_)
        return;
    if (!isVisible()) {
        // Until time has been counted the window stays hidden, and the next tick looks again.
        if (progress_.ElapsedMs() <= 0)
            return;
        if (QWidget* owner = parentWidget())
            move(owner->geometry().center() - rect().center());
        show();
    }
    RefreshFields();
}

void TfmProgress::RefreshFields() {
    TProgressLock lock{progress_};
    std::lock_guard guard(lock);
    ui_->statusText->setText(ShownMessage(progress_.StatusText()));
    ui_->percentText->setText(progress_.PercentText());
    ui_->elapsedText->setText(progress_.ElapsedText());
    ui_->sizeText->setText(ShownMessage(progress_.SizeText()));
    ui_->speedText->setText(ShownMessage(progress_.SpeedText()));
    ui_->doneText->setText(ShownMessage(progress_.DoneText()));
    ui_->positionText->setText(progress_.PositionText());
    ui_->countText->setText(progress_.CountText());
    // A maximum of 0 would turn the bar into Qt's endless busy display, so a count of 0 becomes 1.
    // The position is capped too: 300 of 256 shows as 256.
    ui_->progressBar->setMaximum(std::max(progress_.Count(), 1));
    ui_->progressBar->setValue(std::min(progress_.Position(), ui_->progressBar->maximum()));
}

bool TfmProgress::ConfirmStop() {
    if (!jobRunning_)
        return true;
    QMessageBox::StandardButton answer;
    {
        // The tracker stays locked until the question is answered. RefreshFields takes the same
        // lock, so a Poll during the question needs Lock to admit the same thread twice. The inner
        // scope releases it before Finish calls Stop.
        TProgressLock lock{progress_};
        std::lock_guard guard(lock);
        asking_ = true;
        answer = prompt_.Ask(this, TPromptKind::Warning, AppTitle(),
                             tr("Operation is in progress. Cancel operation?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
        asking_ = false;
    }
    // The job may have ended while the question was open; then there is nothing to keep.
    return answer == QMessageBox::Yes || !jobRunning_;
}

void TfmProgress::Finish() {
    // jobRunning_ stays true until JobEnded, so a timer left running would let Poll open the
    // window again.
    timer_.stop();
    progress_.Stop();
    // Calls the base class by name, since the reject of this class would ask the question once
    // more.
    QDialog::reject();
}

void TfmProgress::reject() {
    if (ConfirmStop())
        Finish();
}

void TfmProgress::closeEvent(QCloseEvent* event) {
    if (!ConfirmStop()) {
        // Ignoring the event keeps the window open while the job goes on.
        event->ignore();
        return;
    }
    Finish();
    event->accept();
}
