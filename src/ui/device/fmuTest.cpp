#include "ui/device/fmuTest.h"

#include "model/CodeTable.h"
#include "model/ScanCode.h"
#include "ui/common/MemoMenu.h"
#include "ui/device/KeysSending.h"
#include "ui/editors/PcScanCodes.h"
#include "ui_TestWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QWindow>

namespace {

constexpr int TextPixelSize = 13;
constexpr int AnyKeyMessage = kmKeyDown | kmKeyUp | kmAutoRepeat;

} // namespace

TfmTest::TfmTest(const TCodeTable& codeTable, TActiveLayout activeLayout, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmTest>()), codeTable_(codeTable),
      activeLayout_(std::move(activeLayout)) {
    ui_->setupUi(this);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(TextPixelSize);
    ui_->text->setFont(font);
    InstallMemoMenu(*ui_->scancodes, false);
    InstallMemoMenu(*ui_->text, true);
    connect(ui_->pages, &QTabWidget::currentChanged, this, [this] {
        if (!ScancodesShown())
            ui_->text->setFocus();
    });
}

TfmTest::~TfmTest() {
    qApp->removeEventFilter(this);
}

void TfmTest::Open() {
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
    return watched == windowHandle();
}

bool TfmTest::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    if (!isActiveWindow() || !ScancodesShown() || !Receives(watched))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!PcScanCodeOfKeycode(key.nativeScanCode()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is ours: no shortcut fires, the press comes here next.
        event->accept();
        return true;
    }
    if (!TakeKey(key))
        return false;
    event->accept(); // or it would go on to the parent widgets
    return true;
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
    ui_->scancodes->appendPlainText(Line(*code));
    return true;
}

QString TfmTest::Line(const TScanCode& code) const {
    const QString bytes = QString::fromLatin1(code.ScanCode().toHex(' ').toUpper());
    QString line = QStringLiteral("%1 (%2)").arg(code.GetText(), bytes);
    if (const TKBLayout* layout = activeLayout_ ? activeLayout_() : nullptr) {
        const QStringList keys = KeysSending(*layout, code.ScanCode());
        if (!keys.isEmpty())
            line += QStringLiteral(" \u2014 ") + keys.join(QStringLiteral(", "));
    }
    return line;
}
