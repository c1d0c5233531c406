/*
 * Builds a sequence of scan codes from recorded keys, a standard key picked in one nested dialog
 * and raw bytes entered in another, and shows it as a list. Key events of the list widget pass
 * through eventFilter, which hands them to RecordKey while the record button is on; the recorder
 * then adds codes for them. Nested dialogs and the error box hold recording_ off until they close.
 * Open has to load the codes and the mode first, and Execute hands the text back only on
 * acceptance.
 */
#include "ui/editors/fmuCodes.h"

#include "model/ScanCodes.h"
#include "ui/common/AppTitle.h"
#include "ui/common/DialogOwner.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/editors/PcScanCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuStdKey.h"
#include "ui_CodesDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// Switches the recorder off for the life of a nested dialog or message box.
class TRecorderPause {
public:
    explicit TRecorderPause(bool& recording) : recording_(recording) { recording_ = false; }
    // Sets the flag to true instead of restoring an earlier value, so pauses must not be nested:
    // the end of the inner one would resume recording while the outer one still lives.
    ~TRecorderPause() { recording_ = true; }
    TRecorderPause(const TRecorderPause&) = delete;
    TRecorderPause& operator=(const TRecorderPause&) = delete;

private:
    bool& recording_;
};

// Qt reports Shift+Tab as Key_Backtab, so both keys have to be tested to keep focus movement
// working in either direction.
bool IsTabKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// The cast is unchecked: pass key events only.
bool IsEscapeKey(const QEvent& event) {
    return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

// Red while recording and grey while not: the checked look alone is faint in many styles.
QIcon RecordIcon(const QIcon& themed) {
    QIcon icon;
    for (const int size : {16, 22, 32, 48}) {
        QImage on(size, size, QImage::Format_ARGB32_Premultiplied);
        // Without a themed icon a red disc is drawn, inset by a fifth of the size: at 16 pixels it
        // starts at 3.2 and is 9.6 wide.
        if (themed.isNull()) {
            on.fill(Qt::transparent);
            QPainter painter(&on);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(218, 68, 83));
            painter.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
        } else {
            on = themed.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        }
        // The loop works on colours that are not multiplied by alpha, hence the conversion. Alpha
        // is kept, so the shape and its smooth edges survive; the disc's 218, 68, 83 becomes grey
        // 121. The bounds come from the image because a theme may deliver a pixmap smaller than
        // the size asked for.
        QImage off = on.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < off.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(off.scanLine(y));
            for (int x = 0; x < off.width(); ++x) {
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
        icon.addPixmap(QPixmap::fromImage(on), QIcon::Normal, QIcon::On);
        icon.addPixmap(QPixmap::fromImage(off), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

} // namespace

TfmCodes::TfmCodes(const TCodeTable& table, TfmStdKey& stdKey, TfmCstKey& cstKey,
                   TEditorServices services, QWidget* parent)
    : QDialog(parent), stdKey_(stdKey), cstKey_(cstKey), services_(std::move(services)),
      ui_(std::make_unique<Ui::CodesDialog>()), codes_(std::make_unique<TScanCodes>()),
      recorder_(table) {
    ui_->setupUi(this);
    ui_->recordButton->setIcon(RecordIcon(ui_->recordButton->icon()));
    // The list would otherwise handle the keys itself; the filter sees them first.
    ui_->codesList->installEventFilter(this);
    ui_->codesList->setAccessibleName(windowTitle());
    ui_->codesList->setSelectionMode(QAbstractItemView::NoSelection);
    connect(ui_->selectButton, &QPushButton::clicked, this,
            [this] { services_.Run([this] { SelectStandardKey(); }); });
    connect(ui_->addButton, &QPushButton::clicked, this,
            [this] { services_.Run([this] { AddCustomKey(); }); });
    connect(ui_->clearButton, &QPushButton::clicked, this, &TfmCodes::ClearCodes);
    // Bound to toggled rather than clicked, so that switching the button from code, as Open and
    // the Escape key do, updates the status and focus too.
    connect(ui_->recordButton, &QPushButton::toggled, this, [this](bool on) {
        SetStatus(on ? QString() : tr("Not recording: turn on \"Record\" to record keys"));
        if (on)
            ui_->codesList->setFocus();
    });
}

TfmCodes::~TfmCodes() = default;

void TfmCodes::Open(const QString& codes, int mode) {
    TScanCodes parsed;
    parsed.SetText(codes); // an invalid text fails here, before anything changes
    codes_->Assign(parsed);
    mode_ = mode;
    // Emits toggled only when recording was off. If it was already on, nothing clears the status
    // of the previous session, so that is done separately below.
    ui_->recordButton->setChecked(true);
    SetStatus({});
    ShowCodes();
    ui_->codesList->setFocus();
}

bool TfmCodes::Execute(QString& codes, int mode, QWidget* owner) {
    const TDialogOwner opener(*this, owner);
    Open(codes, mode);
    if (services_.Modal(*this) != QDialog::Accepted)
        return false;
    codes = ResultText();
    return true;
}

bool TfmCodes::Execute(QLineEdit& field, int mode) {
    QString codes = field.text();
    if (!Execute(codes, mode, &field))
        return false;
    field.setText(codes);
    // setText resets the modified flag, so it has to be set afterwards; code that writes only
    // edited fields would otherwise pass over the new codes.
    field.setModified(true);
    return true;
}

bool TfmCodes::IsRecording() const {
    return ui_->recordButton->isChecked();
}

QString TfmCodes::ResultText() const {
    return codes_->GetText();
}

QString TfmCodes::StatusText() const {
    return ui_->statusLine->text();
}

void TfmCodes::SetStatus(const QString& text) {
    ui_->statusLine->setText(text);
}

void TfmCodes::ShowCodes() {
    ui_->codesList->clear();
    for (int i = 0; i < codes_->Count(); ++i)
        ui_->codesList->addItem(codes_->Items(i)->GetText());
    ui_->codesList->scrollToBottom();
}

void TfmCodes::SelectStandardKey() {
    // The inner block ends the pause and the dialog's ownership before the codes are added. The
    // result is declared outside it to outlive them.
    int result = QDialog::Rejected;
    {
        TRecorderPause pause(recording_);
        const TDialogOwner opener(stdKey_, this);
        result = services_.Modal(stdKey_);
    }
    ui_->codesList->setFocus();
    if (result != QDialog::Accepted || !stdKey_.MakeCode())
        return;
    // Each code appears in the list as soon as it is appended, even when the next one fails.
    const auto append = [this](const TScanCode& code) {
        codes_->AppendCopy(code);
        ShowCodes();
    };
    // The mode is tested bit by bit: with both bits set the make code is added first and the break
    // code after it, the order of a real key stroke. A key without a break code adds only its make
    // code.
    if (mode_ & rmPress)
        append(*stdKey_.MakeCode());
    if ((mode_ & rmRelease) && stdKey_.BreakCode())
        append(*stdKey_.BreakCode());
}

void TfmCodes::AddCustomKey() {
    int result = QDialog::Rejected;
    {
        TRecorderPause pause(recording_);
        const TDialogOwner opener(cstKey_, this);
        result = services_.Modal(cstKey_);
    }
    ui_->codesList->setFocus();
    if (result != QDialog::Accepted)
        return;
    codes_->AddRaw(cstKey_.Bytes());
    ShowCodes();
}

void TfmCodes::ClearCodes() {
    codes_->Clear();
    ShowCodes();
    SetStatus({});
    ui_->codesList->setFocus();
}

// Returning true keeps an event from the list, returning false lets it go on. The state of the
// button is read for each event, so turning recording off takes effect with the next key.
bool TfmCodes::eventFilter(QObject* watched, QEvent* event) {
    // With "Record" off the list is an ordinary list: Escape closes, Enter confirms.
    if (watched != ui_->codesList || !IsRecording())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keys go to the recorder, not to the buttons' mnemonics or the dialog's Escape.
        if (!IsTabKey(*static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    case QEvent::KeyPress:
        // Escape ends recording, so that the keyboard can always leave the editor.
        if (IsEscapeKey(*event)) {
            ui_->recordButton->setChecked(false);
            return true;
        }
        return RecordKey(*static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return RecordKey(*static_cast<QKeyEvent*>(event));
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Every path returns !tab: other keys are used up even when nothing is recorded, so they can't
// trigger the list's own search or navigation, while Tab passes on to move the focus.
bool TfmCodes::RecordKey(const QKeyEvent& event) {
    // Tab always moves the focus, whatever the platform reports for it.
    const bool tab = IsTabKey(event);
    if (!recording_)
        return !tab;
    // Platforms that repeat a held key send a release before every repeated press.
    if (event.type() == QEvent::KeyRelease && event.isAutoRepeat())
        return !tab;
    const auto message = KeyMessageOf(event);
    if (!message) {
        if (!tab)
            SetStatus(tr("Unknown key (key code %1): not recorded").arg(event.nativeScanCode()));
        return !tab;
    }
    const TKeyRecorder::TOutcome outcome = recorder_.Record(*message, mode_, *codes_);
    switch (outcome.Result) {
    case TKeyRecorder::TResult::Recorded:
        SetStatus({});
        ShowCodes();
        break;
    case TKeyRecorder::TResult::Unknown:
        // Bits 16 to 23 of Param hold the scan code and bit 24 marks an extended key. With Param
        // 0x011D0000 the text reads "E0 1D"; with 0x000E0000 it is "0E", padded to two digits.
        SetStatus(tr("The key is in no code table (scan code %1): not recorded")
                      .arg(QString::fromLatin1(message->Param & (1u << 24) ? "E0 " : "") +
                           QStringLiteral("%1")
                               .arg((message->Param >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper()));
        break;
    case TKeyRecorder::TResult::Failed: {
        // Keys that reach the list while the box is open, such as the release of the key that
        // failed, are not recorded.
        TRecorderPause pause(recording_);
        services_.Prompt.Ask(this, TPromptKind::Error, AppTitle(), ShownMessage(outcome.Error),
                             QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        break;
    }
    case TKeyRecorder::TResult::Tab:
    case TKeyRecorder::TResult::Ignored:
    case TKeyRecorder::TResult::Dropped:
        break;
    }
    return !tab;
}
