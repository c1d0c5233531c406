#pragma once

#include "device/DriverInstaller.h"
#include "device/KeyboardTypes.h"
#include "manager/Operation.h"
#include "model/KBLayoutLink.h"
#include "ui/common/MadeOnUse.h"
#include "ui/editors/EditorServices.h"
#include "ui/main/AutosaveSchedule.h"
#include "ui/main/DeviceJobs.h"
#include "ui/main/RecentFiles.h"

#include <QCoreApplication>
#include <QList>
#include <QMainWindow>
#include <QPageLayout>
#include <QPageSize>
#include <chrono>
#include <functional>
#include <memory>

class IPrompt;
class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class QToolBar;
class TAppSettings;
class TCommandSet;
class TEditorDialogs;
class TLayer;
class TSectionDialogs;
class TfmFind;
class TfmNewLayout;
class TfmPicture;
class TfmReplace;
class TCompletionQueue;
class TExceptionHandler;
class TFocusReturningPrompt;
class TfmDoc;
class TfmProgress;
class TfmDevices;
class TfmInfo;
class TfmTest;
struct TFirmwareUpdate;
class TfmMessageWindow;
class TfmPreview;
class TfmHelp;
class TfmUpdates;
class TKBLayout;
class TKeyboardManager;
class TLogFile;
class TLogMessage;
class TOperationThread;
class TRecoveryStore;
struct TRecoveryCopy;
struct TCommandState;

// What the main window works with. The program passes the process-wide objects; tests pass
// their own.
struct TMainServices {
    TKeyboardManager& Manager;
    TAppSettings& Settings;
    TLogFile& Log;
    TLogMessage& Messages;
    IPrompt& Prompt;
    QSettings& WindowState; // per-user window state, kept under the group "fmMain"
    // How the modal editing dialogs run (tests answer them without waiting).
    TModalRunner Modal = [](QDialog& dialog) {
        return dialog.exec();
    };
    // Where recovery copies of modified documents go; empty: none are kept.
    QString RecoveryDir = {};
    TAutosaveTiming Autosave = {};
    // How the keyboard access scripts are found and run (tests run their own).
    TDriverParams Driver = {false, QCoreApplication::applicationFilePath()};
};

// The main window: layout documents in a multiple-document area, the menus and toolbars of
// one command set, and the message window docked at the bottom or floating.
class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfmMain(TMainServices services, QWidget* parent = nullptr);
    ~TfmMain() override;

    TCommandSet& Commands() const { return *commands_; }
    TfmDoc* ActiveDocument() const { return activeDoc_; }
    QList<TfmDoc*> Documents() const;
    TfmMessageWindow& MessageWindow() const { return *messageWindow_; }
    const TRecentFiles& RecentFiles() const { return recentFiles_; }
    QList<QAction*> RecentFileActions() const { return recentActions_; }
    QToolBar* StandardToolbar() const { return standardBar_; }
    QToolBar* LayoutToolbar() const { return layoutBar_; }
    QToolBar* ViewModeToolbar() const { return viewModeBar_; }
    QToolBar* DeviceToolbar() const { return deviceBar_; }
    QToolBar* DeviceListToolbar() const { return deviceListBar_; }
    QComboBox* DeviceList() const { return deviceList_; }
    TfmProgress& ProgressWindow() const { return *progress_; }
    TfmInfo& InfoWindow() const { return *info_; }
    TfmTest& TestWindow() const { return *test_; }
    TfmDevices& DevicesWindow() const { return *devices_; }
    // The editing dialogs, made once with the window.
    TEditorDialogs& Editors() const { return *editors_; }
    // The reader and switch section dialogs, made once with the window.
    TSectionDialogs& Sections() const { return *sections_; }
    TfmFind& FindDialog() const { return *find_; }
    TfmReplace& ReplaceDialog() const { return *replace_; }
    TfmUpdates& UpdatesWindow() const { return *updates_; }
    // The user guide at the topic ("page.html#anchor"); without one, the guide as it was
    // left, or its contents when it was closed. One help window, brought to the front.
    void ShowHelp(const QString& topic = {});
    TfmHelp* HelpWindow() const { return help_; }
    // Where the window goes at the first start on a screen with this available area: room for
    // a document of the default model where the screen has it, centred, the window manager's
    // frame (`frame`: how much it adds to the window's size) within the area too.
    QRect FirstStartGeometry(const QRect& screen, const QSize& frame) const;
    // Where the guide is read from (tests point at the source tree's).
    void SetHelpDir(const QString& dir) { helpDir_ = dir; }
    // A device job runs (or its end is still being handled).
    bool JobRunning() const;
    // The manager looks for keyboards again; the list shows them.
    void UpdateDevices();

    // Sets every command's enabled and checked state from the active document.
    void RefreshCommands();
    // Runs a command: its errors go to the exception handler. False when it failed. What it
    // changes in the documents is one undo step, named by the menu command being run.
    bool Run(const std::function<void()>& command);
    // The same for a write of an editing dialog: the step is `name`, and consecutive writes
    // of the same `typing` (not 0) to the same keys are one step.
    bool RunStep(const QString& name, int typing, const std::function<void()>& command);
    // Offers the copies of programs that did not end normally; the number of documents
    // recovered.
    int RecoverDocuments();
    // Where every error of a command ends up; the application object routes escaping ones here.
    TExceptionHandler& ExceptionHandler() const { return *exceptionHandler_; }

    // A new document window; opening a file into one.
    TfmDoc* NewDocument();
    // "New layout": the model chosen in its dialog becomes the default, then a new document.
    void NewLayoutWithDialog();
    TfmNewLayout& NewLayoutDialog() const { return *newLayout_; }
    void OpenFile(const QString& fileName, int formatIndex);
    // The files named on the command line, each in its own window, the format told by its
    // extension; one that fails is reported and the others still open.
    void OpenFiles(const QStringList& fileNames);
    void SaveDocument();
    void SaveDocumentAs();
    void CheckLayout();
    // The print preview of the active layout, in place of this window until it closes.
    void ShowPreview();
    // The system print dialog, then the active layout on the chosen printer.
    void PrintLayout();
    // The active layout as a PDF document, to a file chosen in the save dialog.
    void ExportPdf();
    // Makes the document the active one (what activating its window does).
    void ActivateDocument(TfmDoc* doc);

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCommands();
    void CreateMenus();
    void CreateToolbars();
    void RestoreWindowState();
    // The window's size at the first start: a document of the default model fits.
    QSize FirstStartSize() const;
    // The frame the window manager adds; before the window is first shown, an estimate.
    QSize FrameSize() const;
    void SaveWindowState();
    TCommandState CurrentState() const;

    TfmDoc& RequireDocument() const;
    TKBLayout& RequireLayout() const;
    // The active layout's current layer, whose sections the section dialogs edit.
    TLayer& CurrentLayer() const;
    std::unique_ptr<TfmDoc> CreateDocument();
    TfmDoc* AddDocument(std::unique_ptr<TfmDoc> doc);
    // Opens each copy, removing those recovered; asks whether the others are discarded.
    int RecoverCopies(const QList<TRecoveryCopy>& copies);
    void OpenRecovered(const TRecoveryCopy& copy);
    void Undo();
    void Redo();
    void SubWindowActivated(QMdiSubWindow* window);
    void DocumentClosing(TfmDoc* doc);
    void OpenWithDialog();
    void CloseAll();
    void OpenRecent(int index);
    void UpdateRecentMenu();

    void Copy();
    void Paste();
    void CreateTestLayout();
    void SetLayer(int number);
    void SetViewMode(int mode);
    void ToggleToolbar(QToolBar* bar);
    void SetButtonCaptions(bool on);
    void ToggleMessageWindow();
    void Tile(Qt::Orientation orientation);
    void GotoElement(int layoutID, int elementID);
    void ShowAbout();
    // Takes back the preview's place, and gives the document window its state again.
    void PreviewClosing(const TfmPreview& preview, QWidget* docWindow, Qt::WindowStates docState);

    void CreateEditors(const TMainServices& services);
    // The commands with a shortcut work in the key and picture dialogs too.
    void ShareCommandsWithEditors();
    // The key dialog, or in the picture view the picture dialog, on the selection.
    void EditKey();
    void ShowPictureDialog();
    void ShowLayoutProperties();
    void FindInLayout();
    // Selects the next key that the last search found, across layers.
    void FindNext();
    void ReplaceInLayout();
    // The layer shown goes to another one: copied over it, or swapped with it.
    void CopyLayerTo(int layer);
    void SwapLayerWith(int layer);
    // Marks, in every document, the keys changed since it was saved.
    void SetMarkChangedKeys(bool on);
    // A command of the picture view's menu, run by the picture dialog on the active layout.
    void PictureCommand(void (TfmPicture::*command)());

    void CreateDeviceToolbar();
    void CreateDeviceWindows();
    // The test window, not modal.
    void ShowKeyboardTest();
    // The report runs as a device job; the information window shows it once it succeeded.
    void ShowDeviceInfo(TKeyboardReportOperation::TKind kind);
    void ShowSupportedDevices();
    void FillDeviceList();
    void DeviceChosen(int index);
    // Starts the job on the operation thread. On this thread, after it has ended: the error
    // shown when it failed, `succeeded` when it succeeded, then `ended` in any case.
    void RunOperation(const IOperationPtr& operation, std::function<void()> succeeded = {},
                      std::function<void()> ended = {});
    void OperationCompleted();
    // What a finished job did: in the status bar in the user's language, in the log in English.
    // `text` is marked with QT_TR_NOOP; `shownArgs` are the arguments as the window shows them
    // (numbers in the user's format), when they differ from the log's.
    void ReportResult(const char* text, const QStringList& args = {},
                      const QStringList& shownArgs = {});
    // The device list's line of the current keyboard ("2. Virtual keyboard").
    QString CurrentDeviceText() const;
    // The document showing that layout; none once it has closed.
    // After a firmware update whose program reads another layout image: asks, then rewrites
    // the layout.
    void OfferLayoutConversion(const TFirmwareUpdate& update);
    // Every document's image size against the selected keyboard's memory.
    void RefreshImageSizes();
    TfmDoc* FindDocument(int layoutID) const;
    // Where a file dialog starts: the last folder, with the name proposed (none: the folder).
    QString DialogPath(const QString& name) const;
    // A file name for something of the current keyboard: "Virtual keyboard layout.bin".
    QString DeviceFileName(const QString& what) const;
    // Since the running job started.
    std::chrono::milliseconds JobTime() const;
    void WriteLayout();
    void ReadLayout();
    // Reads the keyboard's layout and marks where the document differs from it.
    void CompareWithKeyboard();
    void ShowDifferences(TfmDoc& doc, const TKBLayout& keyboard, const QString& device);
    void ReadLayoutToFile();
    void WriteLayoutFromFile();
    void ReadFirmware();
    void UpdateFirmwareFromFile();
    // Asks for the program file, then whether to replace the keyboard's program with it.
    void UpdateFirmware(const QString& filter, const QString& startPath, const QString& modelName);
    void SetKeyboardMode(TAppMode mode);
    // Runs the keyboard access installer (or its removal) and lists the keyboards again.
    void InstallKeyboardDriver(bool install);
    void CancelJobForClose();
    // Stops a running job and waits for it to end, dropping its completion.
    void StopJobs();
    QString PS2DriverVersion() const;
    void ShowSettings();

    TKeyboardManager& manager_;
    TAppSettings& settings_;
    TLogFile& log_;
    // Every dialog of the program gives the focus back to where it was as it closes.
    std::unique_ptr<TFocusReturningPrompt> focusPrompt_;
    TLogMessage& messages_;
    IPrompt& prompt_;
    QSettings& windowState_;
    std::unique_ptr<TExceptionHandler> exceptionHandler_;
    TKBLayoutLink link_;
    TCommandSet* commands_ = nullptr;
    QMdiArea* mdi_;
    TfmMessageWindow* messageWindow_ = nullptr;
    TfmDoc* activeDoc_ = nullptr;
    TRecentFiles recentFiles_;
    QList<QAction*> recentActions_;
    QAction* recentSeparator_ = nullptr;
    QToolBar* standardBar_ = nullptr;
    QToolBar* layoutBar_ = nullptr;
    QToolBar* viewModeBar_ = nullptr;
    bool buttonCaptions_ = true;
    bool markChangedKeys_ = true;
    QToolBar* deviceBar_ = nullptr;
    QToolBar* deviceListBar_ = nullptr;
    QComboBox* deviceList_ = nullptr;
    TMadeOnUse<TfmProgress> progress_;
    TMadeOnUse<TfmInfo> info_;
    TMadeOnUse<TfmTest> test_;
    TMadeOnUse<TfmDevices> devices_;
    TModalRunner modal_;
    std::unique_ptr<TEditorDialogs> editors_;
    std::unique_ptr<TSectionDialogs> sections_;
    TMadeOnUse<TfmFind> find_;
    TMadeOnUse<TfmNewLayout> newLayout_;
    TMadeOnUse<TfmReplace> replace_;
    TMadeOnUse<TfmUpdates> updates_;
    QString helpDir_;
    TfmHelp* help_ = nullptr;
    std::unique_ptr<TCompletionQueue> completions_;
    std::unique_ptr<TOperationThread> thread_;
    std::function<void()> onSucceeded_;
    std::function<void()> onEnded_;
    // The paper and orientation last chosen in the preview: printing and the PDF export use
    // them too.
    QPageSize paper_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    // ... and whether the caps show what the till receives.
    bool printTillText_ = false;
    bool jobRunning_ = false;
    std::chrono::steady_clock::time_point jobStarted_;
    bool closeAfterJob_ = false;
    std::unique_ptr<TRecoveryStore> recovery_;
    TAutosaveTiming autosave_;
    TDriverParams driver_;
    // The action being run: its depth, and its step's name.
    int stepDepth_ = 0;
    QString stepName_;
    int stepTyping_ = 0;
};
