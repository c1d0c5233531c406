// The main window's device commands: the device list, layout and memory transfers on the
// operation thread with the progress window, and the end of every job back on this thread.

#include "manager/KeyboardManager.h"
#include "manager/Operations.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "ui/common/ErrorWords.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/device/ProgressWindow.h"
#include "ui/main/CompletionQueue.h"
#include "ui/main/DeviceJobs.h"
#include "ui/main/LayoutHistory.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"

#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace {

// Runs the device commands as jobs, one at a time, on the operation thread, and handles their ends
// on the window's thread. A command asks for a file or a confirmation where it needs one, then
// gives RunOperation an operation and handlers. OperationCompleted later clears the running state,
// reports errors and calls the handlers. A success handler may start the next job, which is how a
// check leads to a write and a firmware update to a layout conversion. The shared state is
// jobRunning_, jobStarted_ and the two stored handlers.
const QString LayoutImageFilter = QStringLiteral("Tastix image (*.bin)|*.bin");
// Captions and patterns alternate, separated by bars, and FileFilters::NameFilters turns them into
// what the dialogs take. Opening offers all files as a second choice, while saving offers the one
// type.
const QString AnyLayoutImageFilter =
    QStringLiteral("Tastix image (*.bin)|*.bin|All files (*.*)|*.*");
const QString ProgramFilter = QStringLiteral("Keyboard program (*.prg)|*.prg");
const QString AnyProgramFilter =
    QStringLiteral("Keyboard program (*.prg)|*.prg;*.txt|All files (*.*)|*.*");
const QString UpdateProgramFilter =
    QStringLiteral("Keyboard program (*.prg)|*.prg|All files (*.*)|*.*");

// Messages keep the Windows line breaks they were written with.
QString Display(QString text) {
    // Only the pair is replaced, then blank ends are cut: "A\r\nB\r\n" becomes "A\nB".
    // OperationCompleted relies on this when it cuts the first line off at '\n' for the status
    // bar.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
}

// "Layout written to 2. Virtual keyboard and verified, 38,968 bytes in 1.3 s"
const char* WrittenText(bool verified) {
    // The macro marks the text for translation but returns the English literal, since ReportResult
    // needs both forms. The context is spelled out because this function is outside the class
    // whose tr looks the text up. Both texts take the same three arguments, so WrittenArgs serves
    // either.
    return verified
               ? QT_TRANSLATE_NOOP("TfmMain", "Layout written to %1 and verified, %2 bytes in %3 s")
               : QT_TRANSLATE_NOOP("TfmMain", "Layout written to %1, %2 bytes in %3 s");
}

// The device, the size and the time as `locale` writes numbers.
QStringList WrittenArgs(const QLocale& locale, const QString& device, int bytes,
                        std::chrono::milliseconds time) {
    // Dividing by 1000.0 keeps the fraction: 1300 ms gives "1.3", where whole numbers would give
    // 1. In English, 38968 bytes become "38,968".
    return {device, locale.toString(bytes), locale.toString(time.count() / 1000.0, 'f', 1)};
}

// The arguments are put in by one call, not by a chain of arg calls. In a chain, a device named "A
// %2" would have its own "%2" replaced by the next argument. Arguments after the third are
// ignored.
QString WithArgs(QString text, const QStringList& args) {
    switch (args.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(args[0]);
    case 2:
        return text.arg(args[0], args[1]);
    default:
        return text.arg(args[0], args[1], args[2]);
    }
}

} // namespace

void TfmMain::UpdateDevices() {
    manager_.UpdateDevices();
    FillDeviceList();
}

void TfmMain::FillDeviceList() {
    // Clearing and refilling move the current index, and each move would otherwise send a signal
    // as if a device had been chosen from a half-filled list.
    const QSignalBlocker blocker(deviceList_);
    deviceList_->clear();
    for (const TDeviceListEntry& entry : manager_.GetDeviceList())
        deviceList_->addItem(entry.Text, entry.ID);
    // findData gives -1 when the manager's current device is not in the list, and the box then
    // shows no selection.
    deviceList_->setCurrentIndex(deviceList_->findData(manager_.CurrentDeviceID()));
    // The number of entries may have changed, and the list is enabled only from two upwards.
    RefreshCommands();
}

void TfmMain::DeviceChosen(int index) {
    // An index of -1 means no entry is selected, so the manager keeps its device. The manager is
    // given the ID stored with the entry, not the position in the list.
    if (index >= 0)
        manager_.SelectDevice(deviceList_->itemData(index).toInt());
    RefreshImageSizes();
}

void TfmMain::RefreshImageSizes() {
    for (TfmDoc* doc : Documents())
        doc->RefreshImageSize();
}

bool TfmMain::JobRunning() const {
    return jobRunning_;
}

// If the job cannot start, ended is called here and the exception goes on to the caller, while
// succeeded is dropped. Otherwise both are kept for the job's end. Callers can therefore leave the
// release of their objects to ended, as ReadLayout does.
void TfmMain::RunOperation(const IOperationPtr& operation, std::function<void()> succeeded,
                           std::function<void()> ended) {
    try {
        // One job at a time, also while the end of the last one is still on its way here.
        if (jobRunning_)
            throw EError(QStringLiteral("Executing %1").arg(thread_->OperationName()));
        manager_.Progress().Reset();
        // Set before Start, as a short operation may finish at once.
        thread_->SetOnComplete(
            [this](TOperationThread&, const IOperationPtr&) { OperationCompleted(); });
        thread_->Start(operation);
    } catch (...) {
        if (ended)
            ended();
        throw;
    }
    // Stored only after Start has succeeded, so a refused second job leaves the handlers of the
    // running one alone. This is not too late, because the end is handled from this thread's event
    // loop, which runs again only after this method has returned.
    onSucceeded_ = std::move(succeeded);
    onEnded_ = std::move(ended);
    jobRunning_ = true;
    jobStarted_ = std::chrono::steady_clock::now();
    progress_->JobStarted();
    RefreshCommands();
}

void TfmMain::OperationCompleted() {
    // The worker waits for this call: everything else happens once it has returned.
    const TOperationState end = thread_->State();
    const QString errorText = thread_->ErrorText();
    QTimer::singleShot(0, this, [this, end, errorText] {
        progress_->JobEnded();
        // The flag is cleared and the handlers are moved out before any of them runs. A success
        // handler may call RunOperation, which would refuse while the flag is set and which stores
        // new handlers in the same members.
        jobRunning_ = false;
        const auto onSucceeded = std::exchange(onSucceeded_, {});
        const auto onEnded = std::exchange(onEnded_, {});
        if (end == osFailed) {
            const QString shown = ErrorWords::Advised(Display(errorText));
            statusBar()->showMessage(shown.section(QLatin1Char('\n'), 0, 0));
            prompt_.ShowError(this, shown);
        }
        // A cancel is what the user asked for: said, not shown as an error.
        if (end == osAborted)
            statusBar()->showMessage(tr("Cancelled"));
        if (end == osSucceeded && onSucceeded)
            Run(onSucceeded);
        // Called for success, failure and cancel alike, and after the success handler, which may
        // still use what this one deletes.
        if (onEnded)
            onEnded();
        RefreshCommands();
        // A job tells the keyboard's memory size.
        RefreshImageSizes();
        // If the success handler has started another job, the window stays open and closeAfterJob_
        // stays set, so the end of that job closes it.
        if (closeAfterJob_ && !jobRunning_)
            close();
    });
}

// The status bar gets the translated text, the log the English one. shownArgs holds the arguments
// in the user's number format: with a German locale the bar shows 38.968 where the log has 38,968.
// Left empty, args serves both.
void TfmMain::ReportResult(const char* text, const QStringList& args,
                           const QStringList& shownArgs) {
    statusBar()->showMessage(WithArgs(tr(text), shownArgs.isEmpty() ? args : shownArgs));
    log_.Write(WithArgs(QString::fromUtf8(text), args));
}

QString TfmMain::CurrentDeviceText() const {
    return deviceList_->currentText();
}

// With LastDir "/data/kb", the name "a.bin" gives "/data/kb/a.bin" and an empty name gives
// "/data/kb/", so the dialog starts inside the directory.
QString TfmMain::DialogPath(const QString& name) const {
    const QDir dir(manager_.LastDir().isEmpty() ? QDir::homePath() : manager_.LastDir());
    return name.isEmpty() ? dir.absolutePath() + QLatin1Char('/') : dir.filePath(name);
}

QString TfmMain::DeviceFileName(const QString& what) const {
    const IKeyboardDevicePtr device = manager_.CurrentDevice();
    QString name = device ? device->GetDisplayName() + QLatin1Char(' ') + what : what;
    // A slash in the device's name would be read as a directory: "A/B" with "layout.bin" gives
    // "A-B layout.bin".
    return name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

void TfmMain::WriteLayout() {
    TfmDoc& doc = RequireDocument();
    if (settings_.SaveBeforeUpload())
        SaveDocument();
    // The keyboard gets what the document holds now, whatever is edited while the jobs run.
    auto write = std::make_shared<TWriteLayoutOperation>(manager_, doc.Layout());
    auto check = std::make_shared<TFirmwareCheckOperation>(manager_);
    // The handlers share ownership of their operations, so results can be read after the job. The
    // document is kept by ID and looked up again, since a reference could outlive it.
    RunOperation(check, [this, check, write, layoutID = doc.Layout().ID(),
                         device = CurrentDeviceText()] {
        TfmDoc* checked = FindDocument(layoutID);
        if (!checked)
            return; // closed while the keyboard was asked
        // The manager's refusals, each asked about; the layout check's messages go to the
        // message window.
        for (const TWriteRefusal& refusal :
             manager_.WriteRefusals(checked->Layout(), check->Target())) {
            if (refusal.Kind == TWriteRefusal::rkOldProgram) {
                if (prompt_.Ask(this, TPromptKind::Warning, tr("Attention"),
                                ShownMessage(Display(TKeyboardManager::FirmwareUpdateQuestion())),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                QMessageBox::No) == QMessageBox::Yes)
                    UpdateFirmware(UpdateProgramFilter,
                                   QDir(manager_.DataDir()).filePath(QStringLiteral("Programs")) +
                                       QLatin1Char('/'),
                                   check->ModelName());
                // The write ends here whatever the answer. After a firmware update, the user has
                // to start it again.
                return;
            }
            const QString question =
                refusal.Kind == TWriteRefusal::rkLayoutErrors
                    ? tr("Layout has invalid scancode sequence.\nWrite layout?")
                    : tr("%1 Write anyway?").arg(ShownMessage(refusal.Text));
            if (prompt_.Ask(this, TPromptKind::Warning, tr("Attention"), question,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        const bool verify = settings_.VerifyAfterWrite();
        RunOperation(write, [this, write, layoutID, device, verify] {
            // What the keyboard told about itself, as a read would give it.
            if (TfmDoc* doc = FindDocument(layoutID)) {
                doc->Layout().SetKeyCount(write->Written().KeyCount());
                doc->Layout().SetProgramVersion(write->Written().ProgramVersion());
                // The keyboard holds the document now: the marks of a compare are out of date.
                doc->SetDifferences({});
            }
            // RunOperation restarted the clock for the write, so the check and the time spent on
            // questions are not counted.
            const auto time = JobTime();
            ReportResult(WrittenText(verify),
                         WrittenArgs(QLocale(QLocale::English), device, write->ImageSize(), time),
                         WrittenArgs(QLocale(), device, write->ImageSize(), time));
        });
    });
}

TfmDoc* TfmMain::FindDocument(int layoutID) const {
    for (TfmDoc* doc : Documents())
        if (doc->Layout().ID() == layoutID)
            return doc;
    return nullptr;
}

std::chrono::milliseconds TfmMain::JobTime() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 jobStarted_);
}

void TfmMain::ReadLayout() {
    TKBLayout* read = manager_.CreateLayout();
    // The worker fills this layout, the success handler copies it into a new document, and the
    // last handler deletes it, also when the job fails or never starts.
    RunOperation(
        std::make_shared<TReadLayoutOperation>(manager_, *read),
        [this, read, device = CurrentDeviceText()] {
            // A new document, and reading the layout into it its first undo step.
            TfmDoc* added = AddDocument(CreateDocument());
            const QString step = tr("Read layout");
            added->History().BeginStep(step, 0);
            added->Layout().Assign(*read);
            added->History().EndStep(step, 0);
            added->KeepAsSaved();
            ReportResult(QT_TR_NOOP("Layout read from %1 into %2"), {device, added->windowTitle()});
        },
        [read] { delete read; });
}

void TfmMain::ReadLayoutToFile() {
    const auto choice = prompt_.SaveFile(this, tr("Read layout to file"),
                                         FileFilters::NameFilters(LayoutImageFilter), 1,
                                         DialogPath(DeviceFileName(QStringLiteral("layout.bin"))));
    if (!choice)
        return;
    const QString file = FileFilters::WithExtension(choice->FileName, QStringLiteral("bin"));
    RunOperation(std::make_shared<TReadMemoryFileOperation>(manager_, file), [this, file] {
        ReportResult(QT_TR_NOOP("Memory read into %1"), {QDir::toNativeSeparators(file)});
    });
}

void TfmMain::WriteLayoutFromFile() {
    const auto choice =
        prompt_.OpenFile(this, tr("Write layout from file"),
                         FileFilters::NameFilters(AnyLayoutImageFilter), 1, DialogPath({}));
    if (!choice)
        return;
    const QString file = choice->FileName;
    RunOperation(std::make_shared<TWriteMemoryFileOperation>(manager_, file),
                 [this, file, device = CurrentDeviceText()] {
                     ReportResult(QT_TR_NOOP("Memory written to %1 from %2"),
                                  {device, QDir::toNativeSeparators(file)});
                 });
}

void TfmMain::ReadFirmware() {
    const auto choice = prompt_.SaveFile(
        this, tr("Read keyboard firmware"), FileFilters::NameFilters(ProgramFilter), 1,
        DialogPath(DeviceFileName(QStringLiteral("firmware.prg"))));
    if (!choice)
        return;
    const QString file = FileFilters::WithExtension(choice->FileName, QStringLiteral("prg"));
    RunOperation(std::make_shared<TReadFirmwareFileOperation>(manager_, file), [this, file] {
        ReportResult(QT_TR_NOOP("Firmware read into %1"), {QDir::toNativeSeparators(file)});
    });
}

void TfmMain::UpdateFirmware(const QString& filter, const QString& startPath,
                             const QString& modelName) {
    const QString title = modelName.isEmpty() ? tr("Update keyboard firmware")
                                              : tr("Update keyboard firmware: %1").arg(modelName);
    const auto choice =
        prompt_.OpenFile(this, title, FileFilters::NameFilters(filter), 1, startPath);
    if (!choice)
        return;
    // A new program replaces the one the keyboard runs: asked with what is replaced by what.
    const QString file = choice->FileName;
    auto check = std::make_shared<TFirmwareCheckOperation>(manager_);
    // The first job finds out which program is running, so the question can name it. Nothing is
    // written before the answer is Yes.
    RunOperation(check, [this, check, file, device = CurrentDeviceText()] {
        if (prompt_.Ask(this, TPromptKind::Warning, tr("Attention"),
                        tr("Update the firmware of %1 (%2) from %3?")
                            .arg(device, check->ProgramText(), QDir::toNativeSeparators(file)),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                        QMessageBox::No) != QMessageBox::Yes)
            return;
        auto write = std::make_shared<TWriteFirmwareFileOperation>(manager_, file);
        RunOperation(write, [this, write, file, device] {
            ReportResult(QT_TR_NOOP("Firmware of %1 updated from %2"),
                         {device, QDir::toNativeSeparators(file)});
            if (write->Update().NeedsConversion)
                OfferLayoutConversion(write->Update());
        });
    });
}

// Run from the success handler of the firmware write, when no job is running any more, so the
// conversion can start as a job of its own. Answering No leaves the layout as it is and reports
// that the new program does not read it.
void TfmMain::OfferLayoutConversion(const TFirmwareUpdate& update) {
    const QString program = ProgramVersionText(update.NewVersion);
    const QString wanted = ImageFormatName(update.NewVersion);
    const QString held = ImageFormatName(update.LayoutVersion);
    if (prompt_.Ask(this, TPromptKind::Question, tr("Attention"),
                    tr("Program %1 reads layouts in the %2 image, and the keyboard holds its "
                       "layout in the %3 image.\nRewrite the layout in the %2 image?")
                        .arg(program, wanted, held),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                    QMessageBox::No) != QMessageBox::Yes) {
        ReportResult(QT_TR_NOOP("The keyboard's layout is left in the %1 image, which program "
                                "%2 does not read"),
                     {held, program});
        return;
    }
    auto convert = std::make_shared<TConvertLayoutOperation>(manager_, update);
    RunOperation(convert, [this, wanted] {
        ReportResult(QT_TR_NOOP("Layout rewritten in the %1 image and verified"), {wanted});
    });
}

void TfmMain::UpdateFirmwareFromFile() {
    UpdateFirmware(AnyProgramFilter, DialogPath({}), {});
}

void TfmMain::SetKeyboardMode(TAppMode mode) {
    RunOperation(std::make_shared<TSetModeOperation>(manager_, mode), [this, mode] {
        ReportResult(mode == amLoader ? QT_TR_NOOP("Keyboard switched to the loader")
                                      : QT_TR_NOOP("Keyboard switched to its program"));
    });
}

// close() returns false when the user chooses to go on, and the window then stays open.
void TfmMain::CancelJobForClose() {
    // Stopping asks first; once stopped, the window closes when the job has ended.
    if (progress_->close())
        closeAfterJob_ = true;
}

// The order matters: the worker is told to stop, then the queue is closed, and the thread is
// destroyed last. The worker waits for its completion call, which this thread cannot serve while
// it is busy here. No job can be started afterwards, as thread_ is null.
void TfmMain::StopJobs() {
    manager_.Progress().Stop();
    completions_->Close();
    thread_.reset();
}
