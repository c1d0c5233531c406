/*
 * Buffers messages from the log and from the message sink, and moves them in batches into a list
 * widget. The two callbacks set in the constructor filter and convert the text and then call
 * Append, which stores it in messages_ under a lock. Flush, run by the timer, takes the same lock
 * and adds a row for each entry whose ID is above lastShownID_. Each row carries the layout and
 * element IDs of its message, and GotoButton sends them out as GotoRequested.
 */
#include "ui/main/fmuMessageWindow.h"

#include "model/LogMessage.h"
#include "support/AtomicFile.h"
#include "support/LogFile.h"
#include "ui/common/ErrorWords.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownFinding.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

namespace {

// The IDs are kept in the row itself, so a jump needs no look back into messages_, where the entry
// may have been deleted since.
constexpr int LayoutRole = Qt::UserRole;
constexpr int ElementRole = Qt::UserRole + 1;
const QString SaveFilter = QStringLiteral("Text file (*.txt)|*.txt");
const QKeySequence GotoKey(Qt::CTRL | Qt::Key_V);
const QString DebugPrefix = QStringLiteral("[DEBUG] ");

// The cast holds only for key events, so callers test the event type first. The comparison
// includes the modifiers: Ctrl+Shift+V is not the goto key.
bool IsGotoKey(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return QKeySequence(key->keyCombination()) == GotoKey;
}

} // namespace

TfmMessageWindow::TfmMessageWindow(TLogFile& log, TLogMessage& sink, IPrompt& prompt,
                                   TCommandRunner runner, QWidget* parent)
    : QDockWidget(tr("Messages"), parent), log_(log), sink_(sink), prompt_(prompt),
      runner_(std::move(runner)), list_(new QListWidget(this)), timer_(new QTimer(this)),
      debugAction_(new QAction(tr("Show debug lines"), list_)) {
    setObjectName(QStringLiteral("MessageWindow"));
    setAllowedAreas(Qt::BottomDockWidgetArea);
    list_->setUniformItemSizes(true);
    list_->setAccessibleName(windowTitle());
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    setWidget(list_);

    // Ctrl+V is taken by the event filter ahead of "Paste"; the menu only names it, so that no
    // two actions claim the key.
    auto* gotoAction = new QAction(
        tr("Goto button") + QLatin1Char('\t') + GotoKey.toString(QKeySequence::NativeText), list_);
    list_->installEventFilter(this);
    connect(gotoAction, &QAction::triggered, this, &TfmMessageWindow::GotoButton);
    auto* clearAction = new QAction(tr("Clear"), list_);
    connect(clearAction, &QAction::triggered, this, &TfmMessageWindow::ClearMessages);
    auto* saveAction = new QAction(tr("Save..."), list_);
    connect(saveAction, &QAction::triggered, this, [this] { runner_([this] { SaveMessages(); }); });
    debugAction_->setCheckable(true);
    connect(debugAction_, &QAction::toggled, this, &TfmMessageWindow::SetShowDebugLines);
    auto* separator = new QAction(list_);
    separator->setSeparator(true);
    list_->addActions({gotoAction, clearAction, saveAction, separator, debugAction_});
    connect(list_, &QListWidget::itemActivated, this, &TfmMessageWindow::GotoButton);

    // This may run on a logging thread, hence the atomic showDebug_ and no access to the widget.
    // Log lines get layout ID 0, which GotoButton takes as "nowhere to go".
    log_.SetOnLog([this](const QString& text) {
        // Frames and traces would bury the check results and the device's answers.
        if (showDebug_ || !text.startsWith(DebugPrefix))
            Append(0, 0, ErrorWords::ShownLogLine(text));
    });
    sink_.SetOnMessage([this](const QString& text, int layoutID, int elementID) {
        Append(layoutID, elementID, ShownFinding(text));
    });
    connect(timer_, &QTimer::timeout, this, &TfmMessageWindow::Flush);
    timer_->start(1000);
}

TfmMessageWindow::~TfmMessageWindow() {
    // Both callbacks capture this window, so they are taken back before its members are destroyed.
    log_.SetOnLog({});
    sink_.SetOnMessage({});
}

bool TfmMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::ShortcutOverride && IsGotoKey(event)) {
        // Taken as a key press by the list, so no other command's shortcut competes.
        event->accept();
        return true;
    }
    // Accepting the ShortcutOverride above makes Qt deliver the same key again as an ordinary
    // press, and that press does the jump.
    if (watched == list_ && event->type() == QEvent::KeyPress && IsGotoKey(event)) {
        GotoButton();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void TfmMessageWindow::SetShowDebugLines(bool on) {
    showDebug_ = on;
    // When called from code, this emits toggled and enters the method a second time; the action is
    // then already in the wanted state, so it stops there.
    debugAction_->setChecked(on);
}

void TfmMessageWindow::Append(int layoutID, int elementID, const QString& text) {
    TLayoutMessages::TLock lock(messages_);
    messages_.Add(layoutID, elementID, text);
}

void TfmMessageWindow::Flush() {
    // Held for the whole pass, so that no Append shifts the indexes between the loop and the
    // trimming below.
    TLayoutMessages::TLock lock(messages_);
    bool added = false;
    // Only the newest MaxLines can stay: a flood of messages is not shown to be dropped.
    for (int i = std::max(0, messages_.Count() - MaxLines); i < messages_.Count(); ++i) {
        const TLayoutMessage* message = messages_.Items(i);
        // Relies on IDs that keep growing in list order, also after ClearMessages, because
        // lastShownID_ is not set back there.
        if (message->ID() <= lastShownID_)
            continue;
        auto* item = new QListWidgetItem(message->Text());
        item->setData(LayoutRole, message->LayoutID());
        item->setData(ElementRole, message->ItemID());
        list_->addItem(item);
        lastShownID_ = message->ID();
        added = true;
    }
    // Rows and entries are trimmed separately: with 1000 rows shown and 30 new ones, the 30 oldest
    // rows go, and messages_ is then cut to its own newest 1000.
    if (list_->count() > MaxLines)
        list_->model()->removeRows(0, list_->count() - MaxLines);
    while (messages_.Count() > MaxLines)
        messages_.Delete(0);
    // Without new lines the selection stays put, so a row picked by the user is not lost at every
    // tick.
    if (added && list_->count() > 0)
        list_->setCurrentRow(list_->count() - 1);
}

void TfmMessageWindow::ClearMessages() {
    // Entries still waiting for the next Flush are dropped too.
    TLayoutMessages::TLock lock(messages_);
    messages_.Clear();
    list_->clear();
}

void TfmMessageWindow::SaveMessages() {
    const auto choice =
        prompt_.SaveFile(this, tr("Save messages"), FileFilters::NameFilters(SaveFilter), 1,
                         QDir::home().filePath(QStringLiteral("Messages")));
    if (!choice)
        return;
    // Takes the rows as they stand once the dialog is answered; entries that Flush has not yet
    // shown are not in the file.
    QString text;
    for (int i = 0; i < list_->count(); ++i)
        text += list_->item(i)->text() + QLatin1Char('\n');
    WriteFileAtomically(FileFilters::WithExtension(choice->FileName, QStringLiteral("TXT")),
                        text.toUtf8());
}

void TfmMessageWindow::GotoButton() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const int layoutID = item->data(LayoutRole).toInt();
    if (layoutID != 0)
        emit GotoRequested(layoutID, item->data(ElementRole).toInt());
}
