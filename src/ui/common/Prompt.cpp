/*
 * Carries out the prompt seam with Qt's modal dialogs, each call blocking until the user answers.
 * Message boxes turn the pressed button into a return value, with a substitute when none was
 * pressed; file, font and colour dialogs return nothing on cancel. The two file methods share
 * RunFileDialog and take their starting path from `folders_`, which is told of each accepted
 * choice. That member is the only state kept between calls. Inform and Confirm belong to the
 * interface and go through the virtual Ask, so they work with any prompt.
 */
#include "ui/common/Prompt.h"

#include "ui/common/AppTitle.h"
#include "ui/common/ErrorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>

// Ok is also the escape answer, as the box has no other button; the result carries no news and is
// dropped.
void IPrompt::Inform(QWidget* parent, const QString& title, const QString& text) {
    Ask(parent, TPromptKind::Information, title, text, QMessageBox::Ok, QMessageBox::Ok,
        QMessageBox::Ok);
}

// Enter takes the default, Yes, while closing the box counts as No, so only a pressed Yes returns
// true.
bool IPrompt::Confirm(QWidget* parent, const QString& title, const QString& text) {
    return Ask(parent, TPromptKind::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

namespace {

QMessageBox::Icon IconOf(TPromptKind kind) {
    switch (kind) {
    case TPromptKind::Information:
        return QMessageBox::Information;
    case TPromptKind::Question:
        return QMessageBox::Question;
    case TPromptKind::Warning:
        return QMessageBox::Warning;
    case TPromptKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Below the widget the parent's window names, within the screen; else Qt centres the box.
void PlaceQuestion(QMessageBox& box, QWidget* parent) {
    if (!parent)
        return;
    // An unset property, or one holding something other than a widget, gives null here, and Qt
    // then places the box itself.
    const auto* anchor = parent->window()->property(PromptBelowProperty).value<QWidget*>();
    if (!anchor || !anchor->isVisible())
        return;
    constexpr int Gap = 8;
    // A window's frameGeometry is already in screen coordinates and includes its title bar; a
    // child widget's position is relative to its parent and has to be mapped.
    const QRect area = anchor->isWindow()
                           ? anchor->frameGeometry()
                           : QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // The box has not been shown yet, so its width and height mean nothing until it is sized to
    // its contents.
    box.adjustSize();
    // QRect::bottom() is the last row inside the rectangle, so the + 1 steps just outside it. An
    // anchor at top 100 with height 50 has bottom 149, which puts the box at 149 + 1 + 8 = 158.
    QPoint at(area.center().x() - box.width() / 2, area.bottom() + 1 + Gap);
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919 a box 400 wide may start at 1520 at most. The inner max
        // matters for a box wider than the screen: the upper limit would fall below the lower one,
        // which std::clamp does not allow. The left edge then wins.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - box.width())));
        // A box that would run off the bottom moves up, even if it then covers part of the anchor.
        at.setY(std::min(at.y(), std::max(room.top(), room.bottom() + 1 - box.height())));
    }
    box.move(at);
}

std::optional<TFileChoice> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                         const QString& title, const QStringList& filters,
                                         int filterIndex, const QString& fileName) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // The index counts from 1 and the list from 0. An index outside the list is ignored and leaves
    // the dialog's own choice of filter.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    // The path may be a folder alone, which opens with no file name filled in, or a file, whose
    // folder is opened and whose name is preselected. An empty path leaves the starting folder to
    // Qt.
    if (QFileInfo(fileName).isDir()) {
        dialog.setDirectory(fileName);
    } else if (!fileName.isEmpty()) {
        dialog.setDirectory(QFileInfo(fileName).absolutePath());
        dialog.selectFile(QFileInfo(fileName).fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Back to counting from 1: the third filter is found at 2 and returned as 3. A filter that is
    // not in the list gives -1 and is reported as 1, so callers always get an index of at least 1.
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return TFileChoice{dialog.selectedFiles().constFirst(), chosen < 0 ? 1 : chosen + 1};
}

} // namespace

namespace {

// The user's documents folder, or the home folder where there is none (a file dialog given a
// missing folder falls back to the working folder).
QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

// The paths are read once, so a later change of the working folder has no effect on them. The
// application object must exist first, since applicationDirPath() depends on it.
TQtPrompt::TQtPrompt()
    : folders_({QCoreApplication::applicationDirPath(), QDir::currentPath()}, DocumentsFolder()) {}

QMessageBox::StandardButton TQtPrompt::Ask(QWidget* parent, TPromptKind kind, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escape) {
    QMessageBox box(IconOf(kind), title.isEmpty() ? AppTitle() : title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // box.button() is null for a button the box lacks. `escape` is then not set as the escape
    // button but can still be returned below.
    if (escape != QMessageBox::NoButton && box.button(escape))
        box.setEscapeButton(escape);
    PlaceQuestion(box, parent);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    // NoButton means the box closed without a button press; callers get `escape` instead and need
    // not handle a separate case.
    return pressed == QMessageBox::NoButton ? escape : pressed;
}

QMessageBox::StandardButton TQtPrompt::AskDontAskAgain(QWidget* parent, TPromptKind kind,
                                                       const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       bool& dontAskAgain) {
    QMessageBox box(IconOf(kind), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    auto* check = new QCheckBox(QCoreApplication::translate("TQtPrompt", "Do not ask again"), &box);
    box.setCheckBox(check);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    // Written whichever button was pressed, also when the box was just closed, so the caller
    // decides whether the tick counts together with that answer.
    dontAskAgain = check->isChecked();
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}

void TQtPrompt::ShowError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, AppTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<TFileChoice> TQtPrompt::OpenFile(QWidget* parent, const QString& title,
                                               const QStringList& filters, int filterIndex,
                                               const QString& fileName) {
    auto choice = RunFileDialog(parent, QFileDialog::AcceptOpen, title, filters, filterIndex,
                                folders_.StartPath(filters, fileName));
    // A cancelled dialog leaves the remembered folder as it was. Both calls get the same filter
    // list, which tells the kinds of file apart.
    if (choice)
        folders_.Remember(filters, choice->FileName);
    return choice;
}

std::optional<TFileChoice> TQtPrompt::SaveFile(QWidget* parent, const QString& title,
                                               const QStringList& filters, int filterIndex,
                                               const QString& fileName) {
    auto choice = RunFileDialog(parent, QFileDialog::AcceptSave, title, filters, filterIndex,
                                folders_.StartPath(filters, fileName));
    if (choice)
        folders_.Remember(filters, choice->FileName);
    return choice;
}

std::optional<QFont> TQtPrompt::ChooseFont(QWidget* parent, const QString& title,
                                           const QFont& initial) {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, parent, title);
    // On cancel getFont returns `initial`, so the font alone cannot show whether the user agreed;
    // the flag can.
    if (!accepted)
        return std::nullopt;
    return font;
}

std::optional<QColor> TQtPrompt::ChooseColor(QWidget* parent, const QString& title,
                                             const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, parent, title);
    // An invalid colour is how getColor reports a cancel.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

bool TQtPrompt::OfferReport(QWidget* parent, const QString& message) {
    TfmError window(message, parent);
    return window.exec() == TfmError::SendReport;
}

bool TQtPrompt::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    // The dialog writes the user's settings straight into the caller's printer.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
