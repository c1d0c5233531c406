/*
 * Records key presses and releases as scan-code lines on one page and offers free typing on the
 * other, masking card data on both. While the window is shown, an application-wide event filter
 * picks out its keys and TakeKey turns each into an entry of lines_, from which ShowScancodes
 * redraws the memo. On the text page typed_ holds the clear text and the memo a masked copy;
 * TextEdited carries edits from the copy back to the clear text, and ShowText masks again. The
 * flag showing_ keeps the window's own memo changes from being taken for the user's.
 */
#include "ui/device/fmuTest.h"

#include "model/CodeTable.h"
#include "model/IButton.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "model/MSR.h"
#include "model/ScanCode.h"
#include "model/ScanCodes.h"
#include "support/CardDataMask.h"
#include "ui/common/MemoMenu.h"
#include "ui/device/KeysSending.h"
#include "ui/editors/PcScanCodes.h"
#include "ui_TestWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QWindow>

namespace {

constexpr int TextPixelSize = 13;
constexpr int AnyKeyMessage = kmKeyDown | kmKeyUp | kmAutoRepeat;

QStringList Tokens(const TScanCodes& codes) {
    return codes.GetText().split(u' ', Qt::SkipEmptyParts);
}

// Where two texts of one length differ: [first, end) of each stretch.
QList<std::pair<qsizetype, qsizetype>> Differences(const QString& a, const QString& b) {
    QList<std::pair<qsizetype, qsizetype>> stretches;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        qsizetype end = i;
        while (end < a.size() && a[end] != b[end])
            ++end;
        stretches.append({i, end});
        // The character at end is known to match or lies past the text, so the loop's own
        // increment may skip it.
        i = end;
    }
    return stretches;
}

} // namespace

TfmTest::TfmTest(const TCodeTable& codeTable, TActiveLayout activeLayout, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmTest>()), codeTable_(codeTable),
      activeLayout_(std::move(activeLayout)) {
    ui_->setupUi(this);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(TextPixelSize);
    ui_->text->setFont(font);
    ui_->scancodes->setAccessibleName(tr("Scancodes"));
    ui_->text->setAccessibleName(tr("Text"));
    InstallMemoMenu(*ui_->scancodes, false);
    InstallMemoMenu(*ui_->text, true);
    // Undoing the masking would bring the clear text back into the memo.
    ui_->text->setUndoRedoEnabled(false);
    connect(ui_->pages, &QTabWidget::currentChanged, this, [this] {
        if (!ScancodesShown())
            ui_->text->setFocus();
    });
    connect(ui_->text, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            TextEdited();
    });
    connect(ui_->scancodes, &QPlainTextEdit::textChanged, this, [this] {
        // Emptied from its menu: the lines are gone.
        if (!showing_ && ui_->scancodes->document()->isEmpty())
            lines_.Clear();
    });
    // Both memos hold just the displayed form, so each has to be rebuilt from lines_ and typed_
    // when the choice changes.
    connect(ui_->showCardData, &QCheckBox::toggled, this, [this] {
        ShowScancodes();
        ShowText();
    });
    // Escape is one of the keys being tested, so the window closes by its button.
    connect(ui_->closeButton, &QPushButton::clicked, this, &QWidget::close);
    ui_->hint->setText(tr("Every key pressed here is written down, Escape too. To close the "
                          "window, press %1 or click \"%2\".")
                           .arg(CloseKey().toString(QKeySequence::NativeText),
                                ui_->closeButton->text().remove(QLatin1Char('&'))));
}

QKeySequence TfmTest::CloseKey() const {
    // Taken from the button's present text, so a translated caption with another mnemonic changes
    // the key along with it.
    return QKeySequence::mnemonic(ui_->closeButton->text());
}

TfmTest::~TfmTest() {
    // Covers destruction while the window is still shown; removing a filter that is not installed
    // does nothing.
    qApp->removeEventFilter(this);
}

void TfmTest::Open() {
    // Unchecking a checked box fires toggled, which masks both memos before the window appears.
    ui_->showCardData->setChecked(false);
    ui_->pages->setCurrentWidget(ui_->scancodesPage);
    show();
    raise();
    activateWindow();
}

QString TfmTest::ScancodeText() const {
    return ui_->scancodes->toPlainText();
}

bool TfmTest::ScancodesShown() const {
    return ui_->pages->currentWidget() == ui_->scancodesPage;
}

void TfmTest::ShowTextPage() {
    ui_->pages->setCurrentWidget(ui_->textPage);
}

// Keys are watched application-wide, ahead of shortcuts and of the focused widget, but only
// taken while this window is the active one.
void TfmTest::showEvent(QShowEvent* event) {
    // Installing the same filter again moves it to the front rather than adding it twice, so a
    // repeated show event does not double the lines.
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
}

void TfmTest::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TfmTest::Receives(QObject* watched) const {
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget->window() == this;
    // Qt can deliver a key to the native window before the widget inside it, so that object counts
    // as this window too.
    return watched == windowHandle();
}

bool TfmTest::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    // Returning false lets the event run its normal course, which is how typing on the text page
    // still works.
    if (!isActiveWindow() || !ScancodesShown() || !Receives(watched))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Keys without a PC scan code and the closing key are left to Qt; without the second test the
    // button's mnemonic would be recorded instead of closing the window.
    if (!PcScanCodeOfKeycode(key.nativeScanCode()) || IsCloseKey(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is ours: no shortcut fires, the press comes here next.
        event->accept();
        return true;
    }
    // A key that the code table does not know is not swallowed.
    if (!TakeKey(key))
        return false;
    event->accept(); // or it would go on to the parent widgets
    return true;
}

bool TfmTest::IsCloseKey(const QKeyEvent& key) const {
    // Other modifier bits, such as the keypad flag, are dropped because they would make an
    // otherwise equal combination differ.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key()))) == CloseKey();
}

bool TfmTest::TakeKey(const QKeyEvent& key) {
    // Auto-repeat arrives as release and press pairs; the keyboard itself sends only the
    // repeated presses, so the releases are taken without a line.
    if (key.type() == QEvent::KeyRelease && key.isAutoRepeat())
        return true;
    const auto message = KeyMessageOf(key);
    const TScanCode* code = message ? codeTable_.FindByMessage(*message, AnyKeyMessage) : nullptr;
    if (!code)
        return false;
    // Read anew for each key, as the active layout or its current layer may have changed since the
    // last one.
    lines_.SetMarks(ReaderMarks());
    lines_.Add(code->GetText(), Line(*code), static_cast<int>(code->ScanCode().size()));
    ShowScancodes();
    return true;
}

bool TfmTest::CardDataShown() const {
    return ui_->showCardData->isChecked();
}

// One pair of prefix and suffix per magnetic track, then one for the iButton. Without an active
// layout or current layer the list is empty.
QList<TKeyTestLines::TMarks> TfmTest::ReaderMarks() const {
    const TKBLayout* layout = activeLayout_ ? activeLayout_() : nullptr;
    const TLayer* layer = layout ? layout->CurrentLayer() : nullptr;
    if (!layer)
        return {};
    QList<TKeyTestLines::TMarks> marks;
    const TMSRTracks& tracks = *layer->MSR()->Tracks();
    for (int i = 0; i < tracks.Count(); ++i)
        marks.append({Tokens(*tracks.Items(i)->Prefix()), Tokens(*tracks.Items(i)->Suffix())});
    marks.append({Tokens(*layer->IButton()->Prefix()), Tokens(*layer->IButton()->Suffix())});
    return marks;
}

void TfmTest::ShowScancodes() {
    // Setting the text fires textChanged, which must not be mistaken for the user emptying the
    // memo. The flag returns to its former value on leaving.
    QScopedValueRollback showing(showing_, true);
    ui_->scancodes->setPlainText(lines_.Shown(CardDataShown()).join(u'\n'));
    ui_->scancodes->moveCursor(QTextCursor::End);
}

void TfmTest::TextEdited() {
    // Masking keeps every character's place: what the edit changed lies between the parts
    // the memo shows alike before and after it.
    const QString now = ui_->text->toPlainText();
    // Bounds head and tail together so that they cannot overlap in the shorter text. When "aa"
    // becomes "aaa", head takes 2 and leaves tail 0, so one new "a" is inserted.
    const qsizetype common = std::min(now.size(), textShown_.size());
    qsizetype head = 0;
    while (head < common && now[head] == textShown_[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head &&
           now[now.size() - 1 - tail] == textShown_[textShown_.size() - 1 - tail])
        ++tail;
    // Unchanged ends come from the clear text, since the memo may show them masked; just the
    // middle comes from the memo. If "abcd" becomes "abXcd", head and tail are both 2 and the
    // middle is "X". This relies on typed_ and textShown_ having the same length.
    typed_ = typed_.left(head) + now.mid(head, now.size() - head - tail) + typed_.right(tail);
    ShowText();
}

void TfmTest::ShowText() {
    QString shown = typed_;
    if (!CardDataShown()) {
        // Card data is searched for in the clear text, because the memo may already hide the
        // digits to be found.
        QList<CardDataMask::TRange> ranges = CardDataMask::CardNumbers(typed_);
        ranges += CardDataMask::TrackData(typed_);
        shown = CardDataMask::Masked(typed_, ranges);
    }
    QScopedValueRollback showing(showing_, true);
    const QString now = ui_->text->toPlainText();
    // Differences needs equal lengths, so a text of another length is replaced as a whole.
    if (now.size() != shown.size()) {
        ui_->text->setPlainText(shown);
        textShown_ = shown;
        return;
    }
    // Only the characters that differ change, so the cursor and the view stay where they are.
    QTextCursor cursor(ui_->text->document());
    // Each replacement has the length of what it replaces, so the positions of later stretches
    // stay valid.
    for (const auto& [first, end] : Differences(now, shown)) {
        cursor.setPosition(static_cast<int>(first));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        cursor.insertText(shown.mid(first, end - first));
    }
    // The next edit is compared with this text, so it must match what the memo now shows.
    textShown_ = shown;
}

QString TfmTest::Line(const TScanCode& code) const {
    // Two bytes E0 and 1C are written as "E0 1C".
    const QString bytes = QString::fromLatin1(code.ScanCode().toHex(' ').toUpper());
    QString line = QStringLiteral("%1 (%2)").arg(code.GetText(), bytes);
    if (const TKBLayout* layout = activeLayout_ ? activeLayout_() : nullptr) {
        const QStringList keys = KeysSending(*layout, code.ScanCode());
        if (!keys.isEmpty())
            line += QStringLiteral(" \u2014 ") + keys.join(QStringLiteral(", "));
    }
    return line;
}
