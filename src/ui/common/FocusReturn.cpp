/*
 * Wraps another prompt so that the keyboard focus goes back to where it was after each dialog.
 * Every method builds a TFocusReturn on the stack before it calls `inner_`, so the focus widget is
 * noted while it still has the focus. The guard's destructor runs as the method returns, after the
 * modal call has ended, also when that call throws. Answers, arguments and references such as
 * `dontAskAgain` and `printer` pass through unchanged. Inform and Confirm need no wrapper, since
 * they reach the virtual Ask.
 */
#include "ui/common/FocusReturn.h"

#include <QApplication>

// Must run before the dialog opens, since focusWidget() would otherwise name a widget of the
// dialog. It is null when nothing in the program has the focus, and the destructor then does
// nothing.
TFocusReturn::TFocusReturn() : focus_(QApplication::focusWidget()) {}

// The QPointer turns null by itself if the dialog's work deleted the widget, so the first test
// also covers a widget that no longer exists.
TFocusReturn::~TFocusReturn() {
    // What the dialog did may have closed the window or disabled the field: then the focus
    // goes where the window manager puts it.
    if (!focus_ || !focus_->isVisible() || !focus_->isEnabled())
        return;
    QWidget* window = focus_->window();
    // The window comes first: setFocus in an inactive window only marks the widget to get the
    // focus once that window becomes active.
    window->activateWindow();
    focus_->setFocus(Qt::ActiveWindowFocusReason);
}

QMessageBox::StandardButton TFocusReturningPrompt::Ask(QWidget* parent, TPromptKind kind,
                                                       const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       QMessageBox::StandardButton escape) {
    const TFocusReturn focus;
    // The result is built before `focus` is destroyed, so moving the focus cannot change the
    // answer.
    return inner_.Ask(parent, kind, title, text, buttons, defaultButton, escape);
}

QMessageBox::StandardButton
TFocusReturningPrompt::AskDontAskAgain(QWidget* parent, TPromptKind kind, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton,
                                       bool& dontAskAgain) {
    const TFocusReturn focus;
    return inner_.AskDontAskAgain(parent, kind, title, text, buttons, defaultButton, dontAskAgain);
}

void TFocusReturningPrompt::ShowError(QWidget* parent, const QString& text) {
    const TFocusReturn focus;
    inner_.ShowError(parent, text);
}

std::optional<TFileChoice> TFocusReturningPrompt::OpenFile(QWidget* parent, const QString& title,
                                                           const QStringList& filters,
                                                           int filterIndex,
                                                           const QString& fileName) {
    const TFocusReturn focus;
    // A cancelled dialog returns through the same path, so the focus comes back whether or not a
    // file was chosen.
    return inner_.OpenFile(parent, title, filters, filterIndex, fileName);
}

std::optional<TFileChoice> TFocusReturningPrompt::SaveFile(QWidget* parent, const QString& title,
                                                           const QStringList& filters,
                                                           int filterIndex,
                                                           const QString& fileName) {
    const TFocusReturn focus;
    return inner_.SaveFile(parent, title, filters, filterIndex, fileName);
}

std::optional<QFont> TFocusReturningPrompt::ChooseFont(QWidget* parent, const QString& title,
                                                       const QFont& initial) {
    const TFocusReturn focus;
    return inner_.ChooseFont(parent, title, initial);
}

std::optional<QColor> TFocusReturningPrompt::ChooseColor(QWidget* parent, const QString& title,
                                                         const QColor& initial) {
    const TFocusReturn focus;
    return inner_.ChooseColor(parent, title, initial);
}

bool TFocusReturningPrompt::OfferReport(QWidget* parent, const QString& message) {
    const TFocusReturn focus;
    return inner_.OfferReport(parent, message);
}

bool TFocusReturningPrompt::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    const TFocusReturn focus;
    return inner_.ChoosePrinter(parent, printer);
}
