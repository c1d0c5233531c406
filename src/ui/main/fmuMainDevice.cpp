// The main window's device commands: the device list, layout and memory transfers on the
// operation thread with the progress window, and the end of every job back on this thread.

#include "manager/KeyboardManager.h"
#include "manager/Operations.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/device/ProgressWindow.h"
#include "ui/main/CompletionQueue.h"
#include "ui/main/DeviceJobs.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"

#include <QComboBox>
#include <QDir>
#include <QTimer>

namespace {

const QString LayoutImageFilter = QStringLiteral("Tastix layouts (*.bin)|*.bin");
const QString AnyLayoutImageFilter =
    QStringLiteral("Tastix layouts (*.bin)|*.bin|All files (*.*)|*.*");
const QString ProgramFilter = QStringLiteral("Keyboard programs (*.prg)|*.prg");
const QString AnyProgramFilter =
    QStringLiteral("Keyboard programs (*.prg)|*.prg;*.txt|All files (*.*)|*.*");
const QString UpdateProgramFilter =
    QStringLiteral("Keyboard programs (*.prg)|*.prg|All files (*.*)|*.*");

// Messages keep the Windows line breaks they were written with.
QString Display(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
}

} // namespace

void TfmMain::UpdateDevices() {
    manager_.UpdateDevices();
    FillDeviceList();
}

void TfmMain::FillDeviceList() {
    const QSignalBlocker blocker(deviceList_);
    deviceList_->clear();
    for (const TDeviceListEntry& entry : manager_.GetDeviceList())
        deviceList_->addItem(entry.Text, entry.ID);
    deviceList_->setCurrentIndex(deviceList_->findData(manager_.CurrentDeviceID()));
    RefreshCommands();
}

void TfmMain::DeviceChosen(int index) {
    if (index >= 0)
        manager_.SelectDevice(deviceList_->itemData(index).toInt());
}

bool TfmMain::JobRunning() const {
    return jobRunning_;
}

void TfmMain::RunOperation(const IOperationPtr& operation, std::function<void()> succeeded,
                           std::function<void()> ended) {
    onSucceeded_ = std::move(succeeded);
    onEnded_ = std::move(ended);
    manager_.Progress().Reset();
    thread_->SetOnComplete(
        [this](TOperationThread&, const IOperationPtr&) { OperationCompleted(); });
    jobRunning_ = true;
    try {
        thread_->Start(operation);
    } catch (...) {
        jobRunning_ = false;
        if (onEnded_)
            std::exchange(onEnded_, {})();
        throw;
    }
    progress_->JobStarted();
    RefreshCommands();
}

void TfmMain::OperationCompleted() {
    // The worker waits for this call: everything else happens once it has returned.
    const bool failed = thread_->Failed();
    const bool succeeded = thread_->Succeeded();
    const QString errorText = thread_->ErrorText();
    QTimer::singleShot(0, this, [this, failed, succeeded, errorText] {
        progress_->JobEnded();
        jobRunning_ = false;
        const auto onSucceeded = std::exchange(onSucceeded_, {});
        const auto onEnded = std::exchange(onEnded_, {});
        if (failed)
            prompt_.ShowError(this, Display(errorText));
        if (succeeded && onSucceeded)
            Run(onSucceeded);
        if (onEnded)
            onEnded();
        RefreshCommands();
        if (closeAfterJob_ && !jobRunning_)
            close();
    });
}

void TfmMain::WriteLayout() {
    TfmDoc& doc = RequireDocument();
    if (settings_.SaveBeforeUpload())
        SaveDocument();
    if (!doc.Layout().IsValid() &&
        prompt_.Ask(this, TPromptKind::Warning, QStringLiteral("Attention"),
                    QStringLiteral("Layout has invalid scancode sequence.\nWrite layout?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                    QMessageBox::No) != QMessageBox::Yes)
        return;
    auto check = std::make_shared<TFirmwareCheckOperation>(manager_);
    const int layoutID = doc.Layout().ID();
    RunOperation(check, [this, check, layoutID] {
        if (check->NeedsUpdate()) {
            if (prompt_.Ask(this, TPromptKind::Warning, QStringLiteral("Attention"),
                            Display(TKeyboardManager::FirmwareUpdateQuestion()),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                            QMessageBox::No) == QMessageBox::Yes)
                UpdateFirmware(UpdateProgramFilter,
                               QDir(manager_.DataDir()).filePath(QStringLiteral("Programs")),
                               check->ModelName());
            return;
        }
        for (TfmDoc* doc : Documents()) {
            if (doc->Layout().ID() == layoutID)
                RunOperation(std::make_shared<TWriteLayoutOperation>(manager_, doc->Layout()));
        }
    });
}

void TfmMain::ReadLayout() {
    TKBLayout* read = manager_.CreateLayout();
    RunOperation(
        std::make_shared<TReadLayoutOperation>(manager_, *read),
        [this, read] {
            auto doc = std::make_unique<TfmDoc>(
                manager_, settings_, prompt_, [this](const auto& command) { return Run(command); },
                static_cast<int>(Documents().size()) + 1);
            doc->Layout().Assign(*read);
            AddDocument(std::move(doc));
        },
        [read] { delete read; });
}

void TfmMain::ReadLayoutToFile() {
    const auto choice = prompt_.SaveFile(this, QStringLiteral("Read layout to file"),
                                         FileFilters::NameFilters(LayoutImageFilter), 1,
                                         QDir(manager_.LastDir()).filePath(manager_.FileName()));
    if (choice)
        RunOperation(std::make_shared<TReadMemoryFileOperation>(
            manager_, FileFilters::WithExtension(choice->FileName, QStringLiteral("bin"))));
}

void TfmMain::WriteLayoutFromFile() {
    const auto choice = prompt_.OpenFile(this, QStringLiteral("Write layout from file"),
                                         FileFilters::NameFilters(AnyLayoutImageFilter), 1,
                                         QDir(manager_.LastDir()).filePath(manager_.FileName()));
    if (choice)
        RunOperation(std::make_shared<TWriteMemoryFileOperation>(manager_, choice->FileName));
}

void TfmMain::ReadFirmware() {
    const auto choice = prompt_.SaveFile(this, QStringLiteral("Read keyboard firmware"),
                                         FileFilters::NameFilters(ProgramFilter), 1,
                                         QDir(manager_.LastDir()).filePath(manager_.FileName()));
    if (choice)
        RunOperation(std::make_shared<TReadFirmwareFileOperation>(
            manager_, FileFilters::WithExtension(choice->FileName, QStringLiteral("prg"))));
}

void TfmMain::UpdateFirmware(const QString& filter, const QString& startDir,
                             const QString& modelName) {
    const QString title = modelName.isEmpty()
                              ? QStringLiteral("Update keyboard firmware")
                              : QStringLiteral("Update keyboard firmware: %1").arg(modelName);
    const auto choice = prompt_.OpenFile(this, title, FileFilters::NameFilters(filter), 1,
                                         QDir(startDir).absolutePath() + QLatin1Char('/'));
    if (choice)
        RunOperation(std::make_shared<TWriteFirmwareFileOperation>(manager_, choice->FileName));
}

void TfmMain::UpdateFirmwareFromFile() {
    UpdateFirmware(AnyProgramFilter, manager_.LastDir(), {});
}

void TfmMain::SetKeyboardMode(TAppMode mode) {
    RunOperation(std::make_shared<TSetModeOperation>(manager_, mode));
}

void TfmMain::CancelJobForClose() {
    // Stopping asks first; once stopped, the window closes when the job has ended.
    if (progress_->close())
        closeAfterJob_ = true;
}

void TfmMain::StopJobs() {
    manager_.Progress().Stop();
    completions_->Close();
    thread_.reset();
}
