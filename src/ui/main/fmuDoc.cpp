/*
 * Ties one layout to its grid, status bar, undo history and recovery copy. A change in the layout
 * calls back here, is noted in the history and redraws the window at once; the slower work,
 * measuring the image and writing the recovery copy, waits on timers that the history's Changed
 * signal restarts. Saving asks about the format first, lets the manager write, and then resets
 * everything that compares with the saved state. Closing asks about unsaved changes unless that
 * was answered before, and drops the recovery copy.
 */
#include "ui/main/fmuDoc.h"

#include "formats/LayoutFormat.h"
#include "manager/ImageSize.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/RecoveryStore.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/grid/KeyGrid.h"
#include "ui/grid/KeyGridGeometry.h"
#include "ui/main/BinarySaveQuestion.h"
#include "ui/main/KeySearch.h"
#include "ui/main/LayoutHistory.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int GridLineWidth = 1;
// Building the image writes the format's trace to the log: measured once edits pause.
constexpr int ImageSizeDelayMs = 1000;

// The bar owns the label. `width` is a least width; a stretch above 0 lets the panel take spare
// room, which here only the model panel does.
QLabel* AddPanel(QStatusBar* bar, int width, int stretch) {
    auto* label = new QLabel(bar);
    label->setMinimumWidth(width);
    bar->addWidget(label, stretch);
    return label;
}

} // namespace

// The history and the grid are built on *layout_, so layout_ must stay declared before them in the
// class: members are initialised in that order.
TfmDoc::TfmDoc(TKeyboardManager& manager, TAppSettings& settings, IPrompt& prompt,
               TCommandRunner runner, int number, QWidget* parent)
    : QWidget(parent), manager_(manager), settings_(settings), prompt_(prompt),
      runner_(std::move(runner)), layout_(manager.CreateLayout()),
      history_(new TLayoutHistory(*layout_, this)), grid_(new TKeyGrid(*layout_, settings, this)),
      deleteAction_(new QAction(tr("Delete"), this)), statusBar_(new QStatusBar(this)) {
    setWindowTitle(tr("Layout %1").arg(number));
    statusBar_->setSizeGripEnabled(false);
    modelPanel_ = AddPanel(statusBar_, 200, 1);
    modifiedPanel_ = AddPanel(statusBar_, 100, 0);
    emptyPanel_ = AddPanel(statusBar_, 50, 0);
    imagePanel_ = AddPanel(statusBar_, 0, 0);
    imagePanel_->setObjectName(QStringLiteral("imageSize"));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(grid_, 1);
    box->addWidget(statusBar_);

    // Delete empties the selected keys; the menu names its other shortcut.
    deleteAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::Key_Delete)});
    // The shortcuts work while the focus is in this window or its children, and only because the
    // action is also added to this widget below.
    deleteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    deleteAction_->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    connect(deleteAction_, &QAction::triggered, this,
            [this] { runner_([this] { layout_->ClearSelectedKeys(); }); });
    addAction(deleteAction_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &TfmDoc::ShowContextMenu);
    setFocusProxy(grid_);

    // Runs on every notification, also while undo restores a state; the history then ignores the
    // note, but the window is still redrawn.
    layout_->SetOnChange([this](TMComponent*) {
        history_->NoteChange();
        Refresh();
    });
    imageSize_.setSingleShot(true);
    connect(&imageSize_, &QTimer::timeout, this, &TfmDoc::RefreshImageSize);
    autosave_.setSingleShot(true);
    connect(&autosave_, &QTimer::timeout, this, &TfmDoc::UpdateRecoveryCopy);
    // The first measurement waits for the event loop, so it comes after the constructor and
    // whatever the caller does to the layout right after it.
    imageSize_.start(0);
    connect(history_, &TLayoutHistory::Changed, this, [this] {
        Refresh();
        // Starting a running timer restarts it: steps at 0, 600 and 1200 ms give a single
        // measurement at 2200 ms.
        imageSize_.start(ImageSizeDelayMs);
        if (recovery_)
            autosave_.start(autosaveSchedule_.Changed());
    });
}

void TfmDoc::SetRecovery(TRecoveryStore* store, TAutosaveTiming timing) {
    recovery_ = store;
    autosaveSchedule_ = TAutosaveSchedule(std::move(timing));
}

// Also callable directly, so a pending timer is stopped first and does not write the same state
// again.
void TfmDoc::UpdateRecoveryCopy() {
    autosave_.stop();
    autosaveSchedule_.Written();
    if (!recovery_)
        return;
    if (!layout_->Modified()) {
        recovery_->Remove(layout_->ID());
        return;
    }
    recovery_->Save(layout_->ID(), {windowTitle(), layout_->FileName(), formatIndex_},
                    manager_.LayoutToText(*layout_));
}

void TfmDoc::RemoveRecoveryCopy() {
    autosave_.stop();
    autosaveSchedule_.Written();
    if (recovery_)
        recovery_->Remove(layout_->ID());
}

// `deleteAt` must lie between 0 and the number of commands. Both menus share the one Delete
// action, so its state is the same in each.
void TfmDoc::SetContextCommands(const QList<QAction*>& commands, int deleteAt) {
    textCommands_ = commands;
    textCommands_.insert(deleteAt, deleteAction_);
}

void TfmDoc::SetPictureContextCommands(const QList<QAction*>& commands, int deleteAt) {
    pictureCommands_ = commands;
    pictureCommands_.insert(deleteAt, deleteAction_);
}

QAction* TfmDoc::AddMenuAlias(QAction* command, const QString& caption) {
    auto* alias = new QAction(command->icon(), caption, this);
    // Shown in the menu only: the alias is added to no widget, so the key stays the command's.
    alias->setShortcut(command->shortcut());
    alias->setShortcutContext(Qt::WidgetShortcut);
    alias->setEnabled(command->isEnabled());
    connect(alias, &QAction::triggered, command, &QAction::trigger);
    // Only the enabled state follows the command later; icon and shortcut are copied once.
    connect(command, &QAction::changed, alias,
            [alias, command] { alias->setEnabled(command->isEnabled()); });
    return alias;
}

void TfmDoc::ShowContextMenu(const QPoint& at) {
    const bool pictures = settings_.ViewMode() == TKeyGrid::vmPicture;
    QMenu menu(this);
    menu.addActions(pictures ? pictureCommands_ : textCommands_);
    menu.exec(grid_->mapToGlobal(at));
}

// A document destroyed without having been closed still has its store here, which must therefore
// exist; after a close the pointer is null and this does nothing. The callback is taken off before
// the layout goes, so that it cannot call into a half-destroyed window.
TfmDoc::~TfmDoc() {
    RemoveRecoveryCopy();
    layout_->SetOnChange({});
    delete layout_;
}

void TfmDoc::Refresh() {
    modelPanel_->setText(layout_->HasKeyboard() ? layout_->Keyboard().Name() : QString());
    modifiedPanel_->setText(layout_->Modified() ? tr("Modified") : QString());
    const int cols = layout_->ColCount() + 1;
    const int rows = layout_->RowCount() + 1;
    const QSize grid = TKeyGridGeometry::DocumentSize(cols, rows, GridLineWidth);
    const QSize least = TKeyGridGeometry::DocumentSize(cols, rows, GridLineWidth,
                                                       TKeyGridGeometry::MinimumCellSize);
    const int status = statusBar_->sizeHint().height();
    const QSize size(grid.width(), grid.height() + status);
    // The maximum size doubles as the memory of the last grid size, so ordinary edits skip this
    // part and leave a size chosen by the user alone. A new widget has Qt's huge default maximum,
    // so the first call comes through.
    if (size != maximumSize()) {
        grid_->setMinimumSize(least);
        grid_->setMaximumSize(grid);
        setMinimumSize(least.width(), least.height() + status);
        setMaximumSize(size);
        resize(size);
        // Another model: the document window takes the new grid's size, as far as it fits.
        if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            window->adjustSize();
            FitIntoArea();
        }
    }
    grid_->Refresh();
    UpdateMarks();
}

void TfmDoc::UpdateMarks() {
    // Drops the notes of keys edited since they were set, before the rest are handed to the grid.
    // The marks are built anew and passed as a whole each time, so a kind left empty here
    // disappears.
    differences_.DropChanged(*layout_);
    TGridMarks marks;
    marks.Differences = differences_.Notes();
    marks.Found = KeySearch::MatchingCells(*layout_, layout_->LayerIndex(), foundText_);
    if (showChanged_)
        marks.Changed = savedKeys_.ChangedCells(*layout_);
    grid_->SetMarks(marks);
}

void TfmDoc::SetDifferences(const QHash<QPoint, QString>& notes) {
    differences_.Set(*layout_, notes);
    UpdateMarks();
}

void TfmDoc::SetFoundText(const QString& text) {
    foundText_ = text;
    UpdateMarks();
}

void TfmDoc::SetShowChanged(bool on) {
    showChanged_ = on;
    UpdateMarks();
}

// Renews only the keys that the change marks compare with; the modified mark and the history stay
// as they are.
void TfmDoc::KeepAsSaved() {
    savedKeys_.Take(*layout_);
    UpdateMarks();
}

// Stops the timer, since a direct call makes a pending measurement needless. An image that cannot
// be built is shown as text with the reason in the tooltip, not passed on as an error.
void TfmDoc::RefreshImageSize() {
    imageSize_.stop();
    const QLocale locale;
    QString text;
    QString problem;
    bool tooLarge = false;
    try {
        const int bytes = ImageSize::Of(manager_, *layout_);
        text = tr("Image: %1 bytes").arg(locale.toString(bytes));
        if (const int memory = ImageSize::KnownMemory(manager_); memory > 0) {
            text += u' ' + tr("of %1 (%2%)")
                               .arg(locale.toString(memory))
                               .arg(ImageSize::Percent(bytes, memory));
            // An image that fills the memory exactly still fits: 32,768 of 32,768 bytes gives no
            // warning.
            tooLarge = bytes > memory;
        }
    } catch (const EError& error) {
        text = tr("Image: cannot be built");
        problem = ShownMessage(error.Message());
    }
    imagePanel_->setText(text);
    imagePanel_->setToolTip(problem);
    // The palette's own colours, so the warning follows the theme.
    imagePanel_->setAutoFillBackground(tooLarge);
    imagePanel_->setBackgroundRole(tooLarge ? QPalette::Highlight : QPalette::Window);
    imagePanel_->setForegroundRole(tooLarge ? QPalette::HighlightedText : QPalette::WindowText);
}

QString TfmDoc::ImageText() const {
    return imagePanel_->text();
}

// The panel's fill is the only record of the warning, so it must be set for nothing else.
bool TfmDoc::ImageTooLarge() const {
    return imagePanel_->autoFillBackground();
}

void TfmDoc::FitIntoArea() {
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!window || !window->mdiArea() || window->isMinimized() || window->isMaximized())
        return;
    // The window's frame around this widget, then the room right and below its corner.
    const QSize frame = window->size() - size();
    // With a viewport of 800 x 600 and the window at (100, 50), the room is 700 x 550. A corner
    // left of or above the area counts as 0, which keeps the room from exceeding the viewport.
    const QSize room = window->mdiArea()->viewport()->size() -
                       QSize(std::max(0, window->x()), std::max(0, window->y()));
    // The least size is applied last and wins: in too small a room the window reaches beyond the
    // area rather than shrink its cells further.
    const QSize wanted = (maximumSize() + frame).boundedTo(room).expandedTo(minimumSize() + frame);
    if (wanted != window->size())
        window->resize(wanted);
}

// The title is used beyond the caption: the close query names it and the recovery copy stores it.
void TfmDoc::SetFileCaption(const QString& fileName) {
    setWindowTitle(QFileInfo(fileName).fileName());
}

QString TfmDoc::ModelText() const {
    return modelPanel_->text();
}

QString TfmDoc::ModifiedText() const {
    return modifiedPanel_->text();
}

bool TfmDoc::Save() {
    if (!ConfirmSave(formatIndex_))
        return false;
    // If writing throws, Saved() is not reached and the layout stays modified, with its recovery
    // copy kept.
    manager_.SaveLayout(*layout_, formatIndex_, layout_->FileName());
    Saved();
    return true;
}

// The saved keys are taken before Refresh(), which compares with them; in the other order the
// marks of changed keys would outlast the save.
void TfmDoc::Saved() {
    layout_->ClearModified();
    history_->MarkSaved();
    savedKeys_.Take(*layout_);
    RemoveRecoveryCopy();
    Refresh();
}

bool TfmDoc::ConfirmSave(int formatIndex) {
    const TKBLayoutFormats& formats = manager_.SaveFormats();
    if (formatIndex < 0 || formatIndex >= formats.Count())
        return true; // the manager names the bad index
    return ConfirmBinarySave(*formats.Items(formatIndex), *layout_, settings_, prompt_, this);
}

bool TfmDoc::SaveAs(const QString& proposedName) {
    const QString filter = manager_.GetSaveFilter();
    // The dialog counts filters from 1, the formats count from 0: format 2 is proposed as filter
    // 3, and a chosen filter 3 becomes format 2 again.
    const auto choice = prompt_.SaveFile(this, tr("Save file as"), FileFilters::NameFilters(filter),
                                         formatIndex_ + 1, proposedName);
    if (!choice)
        return false;
    const QString fileName = FileFilters::WithExtension(
        choice->FileName, FileFilters::Extension(filter, choice->FilterIndex));
    if (!ConfirmSave(choice->FilterIndex - 1))
        return false;
    manager_.SaveLayout(*layout_, choice->FilterIndex - 1, fileName);
    // The format and the caption change only after the file was written, so a cancelled or failed
    // save leaves the document with its old ones.
    formatIndex_ = choice->FilterIndex - 1;
    SetFileCaption(fileName);
    Saved();
    return true;
}

bool TfmDoc::QueryClose() {
    if (!layout_->Modified())
        return true;
    const auto answer = prompt_.Ask(this, TPromptKind::Question, tr("Attention"),
                                    tr("Layout [%1] was modified. Save?").arg(windowTitle()),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                    QMessageBox::Yes, QMessageBox::Cancel);
    // "No" lets the window close but leaves the layout marked modified; an answer other than Yes
    // or No keeps it open.
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // Starts as false, so a save that is cancelled or never finishes keeps the window open. The
    // lambda captures by reference, so the runner has to run it before returning.
    bool saved = false;
    runner_([&] {
        if (layout_->FileName().isEmpty()) {
            saved = SaveAs(QDir(manager_.LastDir()).filePath(windowTitle()));
        } else {
            saved = Save();
        }
    });
    return saved;
}

// Closes the surrounding window when there is one; its close reaches closeEvent(), which finds the
// flag and skips the query. The flag is reset afterwards, so that a later close asks again.
bool TfmDoc::CloseAnswered() {
    closeAnswered_ = true;
    const bool closed = parentWidget() ? parentWidget()->close() : close();
    closeAnswered_ = false;
    return closed;
}

void TfmDoc::closeEvent(QCloseEvent* event) {
    if (!closeAnswered_ && !QueryClose()) {
        // Ignoring the event makes close() return false, which CloseAnswered() and other callers
        // get as their answer.
        event->ignore();
        return;
    }
    RemoveRecoveryCopy();
    // The window is deleted later, maybe after the store: it keeps no copy any more.
    recovery_ = nullptr;
    emit Closing(this);
    event->accept();
}
