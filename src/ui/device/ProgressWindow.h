#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

class IPrompt;
class TProgress;
namespace Ui {
class TfmProgress;
}

// Shows the memory transfer of a device job and lets the user stop it. The main window calls
// JobStarted right after it has started a job and JobEnded from the job's completion handler;
// in between, a 100 ms timer shows the window once a transfer has begun and copies the
// tracker's values into it. Stopping (the button, Escape or closing) while the job runs asks
// first, holding the tracker's lock so the job waits at its next step meanwhile.
class TfmProgress : public QDialog {
    Q_OBJECT

public:
    static constexpr int PollInterval = 100; // ms

    TfmProgress(TProgress& progress, IPrompt& prompt, QWidget* parent = nullptr);
    ~TfmProgress() override;

    void JobStarted();
    // Closes the window without asking; the job is over.
    void JobEnded();
    bool JobRunning() const { return jobRunning_; }

    // Empties every field and sets the bar to 0.
    void Clear();

public slots:
    // What the timer does: show the window once a transfer has begun, refresh it while shown.
    void Poll();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RefreshFields();
    // Asks while the job runs; true when the window may close (and the job is then stopped).
    bool ConfirmStop();
    void Finish();

    std::unique_ptr<Ui::TfmProgress> ui_;
    TProgress& progress_;
    IPrompt& prompt_;
    QTimer timer_;
    bool jobRunning_ = false;
    bool asking_ = false;
};
