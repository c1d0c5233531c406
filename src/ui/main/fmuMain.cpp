/*
 * Assembles the main window, tracks which document is active and turns user actions into undo
 * steps. The constructor builds its parts in dependency order: the command set first, then the
 * menus and toolbars that share its actions, then the saved window state that is applied to them.
 * Commands go through Run, which brackets the documents' histories, hands errors to the exception
 * handler and refreshes the commands. The active document, the layout link and the editors' layout
 * move together, so that none of them points at a layout about to be freed. Closing questions the
 * modified documents first, then closes them and stores the window state.
 */
#include "ui/main/fmuMain.h"

#include "formats/XmlDocument.h"
#include "manager/KeyboardManager.h"
#include "manager/OperationThread.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "print/PaperSize.h"
#include "support/AppSettings.h"
#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/RecoveryStore.h"
#include "ui/common/AppIcon.h"
#include "ui/common/AppTitle.h"
#include "ui/common/FocusReturn.h"
#include "ui/common/Prompt.h"
#include "ui/common/QtValues.h"
#include "ui/common/Theme.h"
#include "ui/device/ProgressWindow.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/errors/ExceptionHandler.h"
#include "ui/grid/KeyGrid.h"
#include "ui/grid/KeyGridGeometry.h"
#include "ui/help/GuideLanguage.h"
#include "ui/help/HelpKey.h"
#include "ui/help/HelpTopics.h"
#include "ui/help/fmuHelp.h"
#include "ui/main/CommandState.h"
#include "ui/main/Commands.h"
#include "ui/main/CompletionQueue.h"
#include "ui/main/LayoutHistory.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMessageWindow.h"
#include "ui/main/fmuUpdates.h"
#include "ui/sections/SectionDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

// Used both as the settings group and, once that group is closed, as a path prefix in
// RestoreWindowState.
const QString StateGroup = QStringLiteral("fmMain");

// Breeze stands in where the desktop names no icon theme (or one without our icons).
void ChooseIconTheme() {
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    // The fallback above serves single icons that a real theme lacks. An empty name or the bare
    // "hicolor" base theme means there is no real theme, so the theme itself is replaced.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
}

// The document window's own menu closes it with Ctrl+F4 only: Ctrl+W is "Preview".
void KeepCloseShortcutsFree(QMdiSubWindow& window) {
    // Two enabled actions with the same shortcut are ambiguous to Qt, which then triggers neither.
    // The close action's whole shortcut list is replaced, so any other key it had goes too.
    const QList<QKeySequence> closeKeys = {QKeySequence(Qt::CTRL | Qt::Key_F4)};
    if (!window.systemMenu())
        return;
    // Recognised by its shortcut, not by its caption, which Qt translates. Where the platform
    // gives no action Ctrl+W, nothing changes.
    for (QAction* action : window.systemMenu()->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            action->setShortcuts(closeKeys);
    }
}

} // namespace

// Members are initialised in declaration order, and that order matters here: prompt_ is a
// reference to the object focusPrompt_ owns, and the exception handler takes prompt_. Autosave and
// Driver are moved out of `services`, so later code has to use autosave_ and driver_ instead.
TfmMain::TfmMain(TMainServices services, QWidget* parent)
    : QMainWindow(parent), manager_(services.Manager), settings_(services.Settings),
      log_(services.Log), focusPrompt_(std::make_unique<TFocusReturningPrompt>(services.Prompt)),
      messages_(services.Messages), prompt_(*focusPrompt_), windowState_(services.WindowState),
      exceptionHandler_(std::make_unique<TExceptionHandler>(log_, settings_, prompt_)),
      mdi_(new QMdiArea(this)), autosave_(std::move(services.Autosave)),
      driver_(std::move(services.Driver)) {
    // With no directory recovery_ stays null, and AddDocument passes that null on to its
    // documents.
    if (!services.RecoveryDir.isEmpty())
        recovery_ =
            std::make_unique<TRecoveryStore>(services.RecoveryDir, log_, XmlDocument::MaxSize);
    exceptionHandler_->SetParent(this);
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("%1 %2").arg(AppTitle(), FileVersionText()));
    setMinimumSize(430, 360);
    // Every window without an icon of its own (documents, dialogs) shows the program's.
    QApplication::setWindowIcon(AppIcon());
    QApplication::setFont(ToQFont(settings_.Font()));
    ChooseIconTheme();
    Theme::Apply(settings_.Theme());

    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TfmMain::SubWindowActivated);
    // Documents follow the room they have: the message window docking, the window resized.
    // The area's own background is a fixed grey: it follows the palette too.
    mdi_->viewport()->installEventFilter(this);
    mdi_->setBackground(mdi_->palette().brush(QPalette::Dark));

    // The link is pointed at the active document's layout, so editing that layout updates which
    // commands are available.
    link_.SetOnChange([this](TKBLayoutLink*) { RefreshCommands(); });

    progress_ = TMadeOnUse<TfmProgress>(
        [this] { return new TfmProgress(manager_.Progress(), prompt_, this); });
    // The queue is made before the thread that delivers into it, and is declared before it in the
    // class. Members are destroyed in reverse order, so the thread goes first and its delivery
    // target outlives it.
    completions_ = std::make_unique<TCompletionQueue>();
    thread_ = std::make_unique<TOperationThread>(&log_);
    thread_->SetDelivery(completions_->Delivery());

    // The window gets Run as a callback, so that what it starts has the same error handling and
    // undo bracketing as a menu command.
    messageWindow_ = new TfmMessageWindow(
        log_, services.Messages, prompt_, [this](const auto& command) { return Run(command); },
        this);
    addDockWidget(Qt::BottomDockWidgetArea, messageWindow_);
    connect(messageWindow_, &TfmMessageWindow::GotoRequested, this, &TfmMain::GotoElement);
    connect(messageWindow_, &QDockWidget::visibilityChanged, this, &TfmMain::RefreshCommands);

    CreateEditors(services);
    CreateDeviceWindows();
    updates_ = TMadeOnUse<TfmUpdates>([this] { return new TfmUpdates(settings_, log_, this); });
    helpDir_ = GuideDirFor(DataPaths::ShippedDir(QStringLiteral("Doc")), settings_.Language());
    // Installed on the application, so it sees the events of dialogs as well as of this window. As
    // a child of this window it is destroyed with it, and Qt then drops the filter.
    qApp->installEventFilter(new THelpKey([this](const QString& topic) { ShowHelp(topic); }, this));
    // CreateMenus and CreateToolbars dereference commands_, so the command set has to exist before
    // either runs.
    CreateCommands();
    CreateMenus();
    CreateToolbars();
    ShareCommandsWithEditors();
    // Qt's restoreState matches toolbars and docks by object name among those that exist, so all
    // of them must have been created by now.
    RestoreWindowState();

    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfmMain::RefreshCommands);
    // Going through Run sends a failed device search to the exception handler, so that it does not
    // escape the constructor and prevent the window from opening.
    Run([this] { UpdateDevices(); });
    // The silent check starts once the window is up, from the event loop.
    if (settings_.CheckUpdateOnLoad())
        QTimer::singleShot(0, this, [this] { updates_->StartCheck(true); });
}

// The job is stopped before anything is torn down, because its completion would work on documents
// and windows that are about to be deleted.
TfmMain::~TfmMain() {
    StopJobs();
    // Documents go first: each one frees its layout, which the link may still follow.
    link_.SetLayout(nullptr);
    editors_->SetLayout(nullptr);
    for (QMdiSubWindow* window : mdi_->subWindowList())
        delete window;
    // Hiding the docked messages on the way out still refreshes the commands: they must find
    // no document, not a deleted one.
    activeDoc_ = nullptr;
}

// Asks for creation order, so the sequence does not depend on which window was activated last.
// Windows that hold something other than a document are skipped.
QList<TfmDoc*> TfmMain::Documents() const {
    QList<TfmDoc*> docs;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* doc = qobject_cast<TfmDoc*>(window->widget()))
            docs << doc;
    }
    return docs;
}

// Runs can nest: a menu command may open a dialog whose write calls Run again. The depth counter
// makes the outermost call the one that opens and ends the undo step. With an outer and an inner
// call the depth goes 0, 1, 2, 1, 0, and the inner call just executes its command inside the step
// already open.
bool TfmMain::Run(const std::function<void()>& command) {
    // The outermost run is the user's action; the documents' steps bracket it.
    const bool action = stepDepth_++ == 0;
    const QList<TfmDoc*> docs = action ? Documents() : QList<TfmDoc*>{};
    if (action) {
        // The caption of a running menu command takes precedence. Without one, a name already in
        // stepName_ is kept, and "Edit" is used when that is empty too.
        if (const QAction* running = commands_ ? commands_->Running() : nullptr)
            stepName_ = TCommandSet::PlainCaption(running->text());
        if (stepName_.isEmpty())
            stepName_ = tr("Edit");
        // Opening the steps has its own guarded run, so an error here is reported and the command
        // still executes with the depth counter intact.
        exceptionHandler_->Run([&] {
            for (TfmDoc* doc : docs)
                doc->History().BeginStep(stepName_, stepTyping_);
        });
    }
    bool done = false;
    // `done` is set after the command returns, so an exception caught by the handler leaves it
    // false, and that is how callers learn of the failure.
    exceptionHandler_->Run([&] {
        command();
        done = true;
    });
    // Reached after a failed command too, so changes made before the error still end up in a step
    // that can be undone.
    if (--stepDepth_ == 0) {
        exceptionHandler_->Run([&] {
            // A document made by the action starts its history with what it was made with.
            for (TfmDoc* doc : Documents()) {
                // The documents are listed afresh because the command may have closed some:
                // pointers in `docs` are compared here but not followed. A document that is
                // missing from `docs` had no BeginStep, so it gets no EndStep.
                if (docs.contains(doc))
                    doc->History().EndStep(stepName_, stepTyping_);
            }
        });
        // Cleared so that the next action does not inherit this one's name or get merged with its
        // typing.
        stepName_.clear();
        stepTyping_ = 0;
    }
    // Nested and failed runs refresh as well, since either may have changed a layout or the
    // selection.
    RefreshCommands();
    return done;
}

// Throws instead of returning null, so a command can use the result directly. Call it inside Run,
// which turns the EError into a message.
TfmDoc& TfmMain::RequireDocument() const {
    if (!activeDoc_)
        throw EError(QStringLiteral("No active document"));
    return *activeDoc_;
}

TKBLayout& TfmMain::RequireLayout() const {
    if (!activeDoc_)
        throw EError(QStringLiteral("No active layout"));
    return activeDoc_->Layout();
}

// The layer belongs to the active layout, so the reference must not be kept beyond that document's
// life. With no document this throws through RequireLayout.
TLayer& TfmMain::CurrentLayer() const {
    return *RequireLayout().CurrentLayer();
}

// The menus hold the command set's own QAction objects, which the toolbars reuse. Enabling,
// checking or renaming a command once therefore shows in both places.
void TfmMain::CreateMenus() {
    const TCommandSet& c = *commands_;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({c.Action(TCommand::New), c.Action(TCommand::Open), c.Action(TCommand::Save),
                      c.Action(TCommand::SaveAs), c.Action(TCommand::Close),
                      c.Action(TCommand::CloseAll)});
    recentSeparator_ = file->addSeparator();
    // A fixed number of entries is made once, with empty captions. Each captures its position by
    // value and passes it to OpenRecent, so the file is looked up when the entry is clicked.
    for (int i = 0; i < TRecentFiles::MaxCount; ++i) {
        QAction* action = file->addAction(QString());
        connect(action, &QAction::triggered, this,
                [this, i] { Run([this, i] { OpenRecent(i); }); });
        recentActions_ << action;
    }
    file->addSeparator();
    file->addActions(
        {c.Action(TCommand::Preview), c.Action(TCommand::Print), c.Action(TCommand::ExportPdf)});
    file->addSeparator();
    file->addAction(c.Action(TCommand::Exit));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({c.Action(TCommand::Undo), c.Action(TCommand::Redo)});
    edit->addSeparator();
    edit->addActions(
        {c.Action(TCommand::Cut), c.Action(TCommand::Copy), c.Action(TCommand::Paste)});
    edit->addSeparator();
    edit->addActions(
        {c.Action(TCommand::Find), c.Action(TCommand::FindNext), c.Action(TCommand::Replace)});
    edit->addSeparator();
    edit->addActions({c.Action(TCommand::SelectAll), c.Action(TCommand::Clear)});
    edit->addSeparator();
    edit->addActions({c.Action(TCommand::Group), c.Action(TCommand::Ungroup)});
    QMenu* layer = edit->addMenu(tr("Layer"));
    QMenu* copyTo = layer->addMenu(tr("Copy layer to"));
    copyTo->addActions({c.Action(TCommand::CopyLayer1), c.Action(TCommand::CopyLayer2),
                        c.Action(TCommand::CopyLayer3), c.Action(TCommand::CopyLayer4)});
    QMenu* swapWith = layer->addMenu(tr("Swap with"));
    swapWith->addActions({c.Action(TCommand::SwapLayer1), c.Action(TCommand::SwapLayer2),
                          c.Action(TCommand::SwapLayer3), c.Action(TCommand::SwapLayer4)});
    layer->addAction(c.Action(TCommand::ClearLayer));
    edit->addSeparator();
    edit->addActions({c.Action(TCommand::EditKey), c.Action(TCommand::EditReader),
                      c.Action(TCommand::EditKeyLock), c.Action(TCommand::EditIButton),
                      c.Action(TCommand::EditScrollWheel), c.Action(TCommand::LayoutProperties)});
    edit->addSeparator();
    edit->addActions({c.Action(TCommand::CheckLayout), c.Action(TCommand::CreateTestLayout)});

    QMenu* device = menuBar()->addMenu(tr("&Device"));
    device->addActions({c.Action(TCommand::KeyboardTest), c.Action(TCommand::DeviceInfo),
                        c.Action(TCommand::LoaderInfo)});
    device->addSeparator();
    device->addActions({c.Action(TCommand::WriteLayout), c.Action(TCommand::ReadLayout),
                        c.Action(TCommand::CompareWithKeyboard)});
    device->addSeparator();
    device->addActions(
        {c.Action(TCommand::ReadLayoutToFile), c.Action(TCommand::WriteLayoutFromFile)});
    device->addSeparator();
    device->addActions({c.Action(TCommand::ReadFirmware), c.Action(TCommand::UpdateFirmware)});
    device->addSeparator();
    device->addActions({c.Action(TCommand::InstallDriver), c.Action(TCommand::UninstallDriver)});
    device->addSeparator();
    device->addActions({c.Action(TCommand::LoaderMode), c.Action(TCommand::WorkMode)});
    device->addSeparator();
    device->addAction(c.Action(TCommand::UpdateDevices));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QMenu* layers = view->addMenu(tr("Visible layers"));
    layers->addActions({c.Action(TCommand::Layer1), c.Action(TCommand::Layer2),
                        c.Action(TCommand::Layer3), c.Action(TCommand::Layer4)});
    QMenu* toolbars = view->addMenu(tr("Toolbars"));
    toolbars->addActions({c.Action(TCommand::ToolbarStandard), c.Action(TCommand::ToolbarDevice),
                          c.Action(TCommand::ToolbarLayout), c.Action(TCommand::ToolbarViewMode)});
    view->addAction(c.Action(TCommand::ShowButtonCaptions));
    QMenu* modes = view->addMenu(tr("View mode"));
    modes->addActions({c.Action(TCommand::ViewLayout), c.Action(TCommand::ViewSimplified),
                       c.Action(TCommand::ViewPictures)});
    view->addAction(c.Action(TCommand::MessageWindow));
    view->addAction(c.Action(TCommand::MarkChangedKeys));

    QMenu* service = menuBar()->addMenu(tr("&Service"));
    service->addAction(c.Action(TCommand::Settings));

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addActions({c.Action(TCommand::TileVertically), c.Action(TCommand::TileHorizontally),
                        c.Action(TCommand::Cascade)});

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(c.Action(TCommand::HelpTopics));
    help->addSeparator();
    help->addAction(c.Action(TCommand::DevicesSupported));
    help->addAction(c.Action(TCommand::CheckForUpdates));
    help->addSeparator();
    help->addAction(c.Action(TCommand::About));
    UpdateRecentMenu();
}

void TfmMain::CreateToolbars() {
    const TCommandSet& c = *commands_;
    const auto makeBar = [this](const QString& title, const QString& name) {
        QToolBar* bar = addToolBar(title);
        // The object name is what saveState stores, so it is untranslated, unlike the title.
        // Renaming it makes the saved position of that bar unrecognisable at the next start.
        bar->setObjectName(name);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A bar can be hidden or shown without going through its command, so its visibility signal
        // is what refreshes the commands' state.
        connect(bar, &QToolBar::visibilityChanged, this, &TfmMain::RefreshCommands);
        return bar;
    };
    standardBar_ = makeBar(tr("Standard"), QStringLiteral("Standard"));
    standardBar_->addActions(
        {c.Action(TCommand::New), c.Action(TCommand::Open), c.Action(TCommand::Save)});
    standardBar_->addSeparator();
    standardBar_->addActions({c.Action(TCommand::Undo), c.Action(TCommand::Redo)});
    standardBar_->addSeparator();
    standardBar_->addActions({c.Action(TCommand::Cut), c.Action(TCommand::Copy),
                              c.Action(TCommand::Paste), c.Action(TCommand::Find),
                              c.Action(TCommand::Replace)});
    standardBar_->addSeparator();
    standardBar_->addAction(c.Action(TCommand::Preview));

    deviceBar_ = makeBar(tr("Device"), QStringLiteral("Device"));
    deviceBar_->addActions({c.Action(TCommand::WriteLayout), c.Action(TCommand::ReadLayout),
                            c.Action(TCommand::CompareWithKeyboard), c.Action(TCommand::DeviceInfo),
                            c.Action(TCommand::KeyboardTest)});

    // Three rows, so that every button fits a window of 960 pixels (a full HD screen at 200%).
    // The device list has a bar of its own, no wider than its longest entry; it is shown and
    // hidden with the device commands ("Keyboard toolbar").
    addToolBarBreak();
    deviceListBar_ = makeBar(tr("Device list"), QStringLiteral("DeviceList"));
    auto* deviceLabel = new QLabel(tr("Device:"), deviceListBar_);
    deviceLabel->setContentsMargins(4, 0, 4, 0);
    deviceListBar_->addWidget(deviceLabel);
    deviceList_ = new QComboBox(deviceListBar_);
    deviceList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    deviceList_->setToolTip(tr("Device"));
    deviceLabel->setBuddy(deviceList_);
    // Qt emits `activated` for a choice made by the user but not when code changes the current
    // entry, so refilling the list does not count as choosing a device.
    connect(deviceList_, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { DeviceChosen(index); }); });
    deviceListBar_->addWidget(deviceList_);
    deviceListBar_->addAction(c.Action(TCommand::UpdateDevices));
    // The connection is one-way: the list follows the device bar, while hiding the list leaves the
    // device bar as it is.
    connect(deviceBar_, &QToolBar::visibilityChanged, deviceListBar_, &QToolBar::setVisible);

    layoutBar_ = makeBar(tr("Layout"), QStringLiteral("Layout"));
    layoutBar_->addActions({c.Action(TCommand::Group), c.Action(TCommand::Ungroup),
                            c.Action(TCommand::EditKey), c.Action(TCommand::EditReader),
                            c.Action(TCommand::EditKeyLock), c.Action(TCommand::EditIButton),
                            c.Action(TCommand::EditScrollWheel)});
    layoutBar_->addSeparator();
    layoutBar_->addActions({c.Action(TCommand::CheckLayout), c.Action(TCommand::LayoutProperties)});

    // The third row starts here. FirstStartSize counts three rows and adds up the widths of the
    // bars in the first two, so it has to change along with this arrangement.
    addToolBarBreak();
    viewModeBar_ = makeBar(tr("View mode"), QStringLiteral("ViewMode"));
    viewModeBar_->addActions({c.Action(TCommand::Layer1), c.Action(TCommand::Layer2),
                              c.Action(TCommand::Layer3), c.Action(TCommand::Layer4)});
    viewModeBar_->addSeparator();
    viewModeBar_->addActions({c.Action(TCommand::ViewLayout), c.Action(TCommand::ViewSimplified),
                              c.Action(TCommand::ViewPictures)});
}

// Observes the area's viewport without consuming anything: the event is passed to the base class,
// and the viewport still handles its own resize and palette change.
bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::PaletteChange)
        mdi_->setBackground(mdi_->palette().brush(QPalette::Dark));
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            if (auto* doc = qobject_cast<TfmDoc*>(window->widget()))
                doc->FitIntoArea();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Replaces Qt's standard menu of every bar and dock, so the device list bar has no separate entry
// that could part it from the device bar. The caller takes over the menu.
QMenu* TfmMain::createPopupMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(commands_->Action(TCommand::MessageWindow));
    return menu;
}

void TfmMain::RestoreWindowState() {
    windowState_.beginGroup(StateGroup);
    // At a first start both values are missing and give empty byte arrays, which Qt rejects,
    // leaving the window as it was built.
    restoreGeometry(windowState_.value(QStringLiteral("Geometry")).toByteArray());
    restoreState(windowState_.value(QStringLiteral("State")).toByteArray());
    SetButtonCaptions(windowState_.value(QStringLiteral("ShowButtonCaptions"), true).toBool());
    SetMarkChangedKeys(windowState_.value(QStringLiteral("MarkChangedKeys"), true).toBool());
    messageWindow_->SetShowDebugLines(
        windowState_.value(QStringLiteral("ShowDebugLines"), false).toBool());
    recentFiles_.Load(windowState_);
    // Set before the stored name is tried, so that an empty or unknown name leaves a valid paper
    // in place.
    paper_ = DefaultPaper();
    try {
        const QString paper = windowState_.value(QStringLiteral("Paper")).toString();
        if (!paper.isEmpty())
            paper_ = PaperByName(paper);
    } catch (const EError&) {
        // A paper name this Qt does not know: the default paper.
    }
    orientation_ = windowState_.value(QStringLiteral("PaperLandscape"), false).toBool()
                       ? QPageLayout::Landscape
                       : QPageLayout::Portrait;
    printTillText_ = windowState_.value(QStringLiteral("PrintTillText"), false).toBool();
    windowState_.endGroup();
    // CreateMenus filled the recent entries before the list had been loaded, so they are brought
    // up to date here.
    UpdateRecentMenu();

    // No stored geometry marks a first start. The size is worked out this late because it measures
    // the menu and the toolbars, which have their captions by now. The group is closed, hence the
    // full path.
    if (windowState_.value(StateGroup + QStringLiteral("/Geometry")).isNull())
        setGeometry(
            FirstStartGeometry(QApplication::primaryScreen()->availableGeometry(), FrameSize()));

    // The settings file decides whether the message window is docked and shown.
    if (settings_.MessageFormDocked()) {
        messageWindow_->setFloating(false);
        messageWindow_->show();
        // SaveWindowState stores 1 when the window was not docked, so a value below 2 means no
        // usable height. A stored 180 is used as it is; a stored 1 in a window 800 high gives 160.
        const int height = settings_.DockPanelHeight();
        resizeDocks({messageWindow_}, {height >= 2 ? height : this->height() / 5}, Qt::Vertical);
    } else {
        messageWindow_->hide();
    }
}

// Example: a screen area of 1920 by 1040 at the origin and a frame of 8 by 34. Less the frame that
// leaves 1912 by 1006, and the 19/20 limit lowers the height to 988. A wanted size of 1000 by 900
// fits and is kept.
QRect TfmMain::FirstStartGeometry(const QRect& screen, const QSize& frame) const {
    // The whole width where the toolbars need it; some height left for the desktop's panels.
    const QSize fits =
        (screen.size() - frame).boundedTo(QSize(screen.width(), screen.height() * 19 / 20));
    // The minimum is applied last, so on a very small screen it wins over the limit that would
    // keep the window within the area.
    const QSize size = FirstStartSize().boundedTo(fits).expandedTo(minimumSize());
    // Centred with its frame; the frame's sides are even, its top (the title bar) the rest.
    const QSize outer = size + frame;
    // The frame is part of what gets centred. In the example the outer size is 1008 by 934, so its
    // corner lands at 456, 53.
    const QPoint corner = screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                                    (screen.height() - outer.height()) / 2);
    // setGeometry takes the area inside the frame, so the corner is moved in by the left side and
    // the title bar: with a frame of 8 by 34 that is 4 and 30, giving 460, 83.
    const int side = frame.width() / 2;
    return {corner + QPoint(side, std::max(0, frame.height() - side)), size};
}

QSize TfmMain::FrameSize() const {
    // Both differences are zero until the window manager has framed the window, and that zero is
    // what selects the estimate below.
    const QSize known = frameGeometry().size() - geometry().size();
    if (known.width() > 0 || known.height() > 0)
        return known;
    // Not yet shown: a title bar and thin borders, as desktops commonly draw them.
    const int border = 4;
    // The larger of the style's title height and one text line with padding. A style value of 24
    // and a font height of 18 give 30, so the estimated frame is 8 by 34.
    const int title = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this),
                               fontMetrics().height() + 12);
    return {2 * border, title + border};
}

QSize TfmMain::FirstStartSize() const {
    // This size remains in use when GetDefaultKeyboard throws, so a first start works without any
    // keyboard model.
    QSize document(600, 600);
    try {
        const TKeyboard& keyboard = manager_.GetDefaultKeyboard();
        document = TKeyGridGeometry::DocumentSize(keyboard.Width() + 1, keyboard.Height() + 1, 1);
    } catch (const EError&) {
        // No keyboard models: any document is an empty one.
    }
    // The document window's frame and status bar, the menu, three toolbar rows and the
    // message window's usual fifth of the height.
    const int chrome = menuBar()->sizeHint().height() + 3 * standardBar_->sizeHint().height();
    const QSize content = document + QSize(40, 80);
    // The message window takes a fifth of the total, so the rest must be four fifths of it:
    // content and bars of 800 give 1000, of which 200 are for messages. RestoreWindowState uses
    // the same fifth when no height is stored.
    const int height = (content.height() + chrome) * 5 / 4;
    // The widest of the document, the first toolbar row and the second. The third row is not
    // measured.
    const int width = std::max(
        {content.width(), standardBar_->sizeHint().width() + deviceBar_->sizeHint().width(),
         deviceListBar_->sizeHint().width() + layoutBar_->sizeHint().width()});
    return {width + 40, height};
}

void TfmMain::SaveWindowState() {
    windowState_.beginGroup(StateGroup);
    windowState_.setValue(QStringLiteral("Geometry"), saveGeometry());
    windowState_.setValue(QStringLiteral("State"), saveState());
    windowState_.setValue(QStringLiteral("ShowButtonCaptions"), buttonCaptions_);
    windowState_.setValue(QStringLiteral("MarkChangedKeys"), markChangedKeys_);
    windowState_.setValue(QStringLiteral("ShowDebugLines"), messageWindow_->ShowDebugLines());
    recentFiles_.Save(windowState_);
    // Stored as Qt's key for the paper size, which RestoreWindowState hands to PaperByName.
    windowState_.setValue(QStringLiteral("Paper"), QPageSize::key(paper_.id()));
    windowState_.setValue(QStringLiteral("PaperLandscape"), orientation_ == QPageLayout::Landscape);
    windowState_.setValue(QStringLiteral("PrintTillText"), printTillText_);
    windowState_.endGroup();
    windowState_.sync();

    // A floating message window counts as not docked, just like a hidden one, so either way it is
    // hidden at the next start.
    const bool docked = messageWindow_->isVisible() && !messageWindow_->isFloating();
    settings_.SetMessageFormDocked(docked);
    // The 1 is a marker, not a height: it makes RestoreWindowState fall back to a fifth of the
    // window.
    settings_.SetDockPanelHeight(docked ? messageWindow_->height() : 1);
    settings_.SaveSettings();
}

void TfmMain::closeEvent(QCloseEvent* event) {
    // While a job runs the close is refused and the job is asked to end. No document has been
    // asked about yet, so nothing has to be taken back.
    if (jobRunning_) {
        CancelJobForClose();
        event->ignore();
        return;
    }
    // Every modified document is asked about before any window closes, so that Cancel at
    // any point leaves all of them open.
    const QList<TfmDoc*> docs = Documents();
    for (TfmDoc* doc : docs) {
        if (!doc->QueryClose()) {
            event->ignore();
            return;
        }
    }
    for (TfmDoc* doc : docs)
        doc->CloseAnswered();
    // Must run while this window is still on screen: the message window's isVisible, which decides
    // the docked setting, is false once its parent is hidden.
    SaveWindowState();
    event->accept();
}

// Takes ownership and returns a plain pointer for use while the window is open. The history is
// started after the first refresh, so undo goes back to the document as it was handed in, not to
// an empty one.
TfmDoc* TfmMain::AddDocument(std::unique_ptr<TfmDoc> doc) {
    doc->SetShowChanged(markChangedKeys_);
    doc->Refresh();
    doc->History().Start();
    // A recovered copy was saved nowhere: none of its keys counts as changed.
    if (!doc->Layout().Modified())
        doc->KeepAsSaved();
    // recovery_ stays the property of this window; the document merely borrows it, and receives
    // null when no copies are kept.
    doc->SetRecovery(recovery_.get(), autosave_);
    const TCommandSet& c = *commands_;
    QAction* properties = doc->AddMenuAlias(c.Action(TCommand::EditKey), tr("Properties"));
    doc->SetContextCommands(
        {properties, c.Action(TCommand::LayoutProperties), c.Action(TCommand::Cut),
         c.Action(TCommand::Copy), c.Action(TCommand::Paste), c.Action(TCommand::Find),
         c.Action(TCommand::Replace), c.Action(TCommand::Group), c.Action(TCommand::Ungroup)},
        5);
    doc->SetPictureContextCommands(
        {properties, c.Action(TCommand::Cut), c.Action(TCommand::Copy), c.Action(TCommand::Paste),
         c.Action(TCommand::Group), c.Action(TCommand::Ungroup), c.Action(TCommand::LoadPicture),
         c.Action(TCommand::SavePicture), c.Action(TCommand::ClearPicture),
         c.Action(TCommand::SelectPictureFont), c.Action(TCommand::SelectPictureBackground)},
        4);
    connect(&doc->Grid(), &TKeyGrid::EditRequested, this, [this] { Run([this] { EditKey(); }); });
    // From here the document belongs to the sub-window that addSubWindow wraps around it, and is
    // deleted with it.
    TfmDoc* added = doc.release();
    connect(added, &TfmDoc::Closing, this, &TfmMain::DocumentClosing);
    // With CustomizeWindowHint the title bar has just the listed buttons, so there is none for
    // maximizing.
    QMdiSubWindow* window =
        mdi_->addSubWindow(added, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowCloseButtonHint);
    KeepCloseShortcutsFree(*window);
    window->show();
    added->FitIntoArea();
    // The area may not announce the activation at once, for example before the main window is
    // shown, so the document is also activated directly. If the signal does arrive, the repeated
    // call returns early.
    mdi_->setActiveSubWindow(window);
    ActivateDocument(added);
    return added;
}

void TfmMain::SubWindowActivated(QMdiSubWindow* window) {
    // Qt reports null when no sub-window is active any more. That is ignored here, because a
    // document being closed is handled by DocumentClosing.
    if (window)
        ActivateDocument(qobject_cast<TfmDoc*>(window->widget()));
}

// May be null, for a window that holds no document; the link and the editors then have no layout.
// Calling it again for the same document has no effect, which lets callers use it alongside the
// area's own signal.
void TfmMain::ActivateDocument(TfmDoc* doc) {
    if (doc == activeDoc_)
        return;
    activeDoc_ = doc;
    link_.SetLayout(doc ? &doc->Layout() : nullptr);
    editors_->SetLayout(doc ? &doc->Layout() : nullptr);
    RefreshCommands();
}

void TfmMain::DocumentClosing(TfmDoc* doc) {
    // The link and the editors point at the active document's layout, so closing another one
    // leaves nothing to detach.
    if (doc != activeDoc_)
        return;
    activeDoc_ = nullptr;
    // Both are detached at once, while the layout still exists, and not in the deferred call,
    // which may run after it has been freed.
    link_.SetLayout(nullptr);
    editors_->SetLayout(nullptr);
    // The area activates the next window once this one is gone.
    QTimer::singleShot(0, this, [this] {
        // The area's signal may already have set the next document by now; in that case this just
        // refreshes the commands.
        if (!activeDoc_ && mdi_->currentSubWindow())
            SubWindowActivated(mdi_->currentSubWindow());
        RefreshCommands();
    });
}

// The help window is made at the first call and reused. It receives helpDir_ at that moment, so
// SetHelpDir has to come before. A newly made window is still hidden and therefore opens at the
// contents when no topic is given.
void TfmMain::ShowHelp(const QString& topic) {
    if (!help_)
        help_ = new TfmHelp(helpDir_, prompt_, this);
    // A second F1 brings the open guide forward as it is; a window's own topic is shown.
    if (!topic.isEmpty())
        help_->ShowTopic(topic);
    else if (help_->isHidden())
        help_->ShowTopic(HelpTopics::Contents());
    help_->Present();
}

// Takes numbers and not pointers, so a message may outlive the document it is about: once that
// document has closed, no layout matches and nothing happens.
void TfmMain::GotoElement(int layoutID, int elementID) {
    for (TfmDoc* doc : Documents()) {
        if (doc->Layout().ID() != layoutID)
            continue;
        doc->Layout().SelectByID(elementID);
        // The document's parent is the sub-window around it, which is what the area can activate
        // and raise.
        if (auto* window = qobject_cast<QMdiSubWindow*>(doc->parentWidget())) {
            mdi_->setActiveSubWindow(window);
            window->raise();
        }
        ActivateDocument(doc);
        return;
    }
}
