#pragma once

#include <QPointer>

class QDialog;
class QWidget;

// A dialog made once and opened from several windows (the scan-code editor from the key
// dialog and the section dialogs, the standard key dialog from the scan-code editor) belongs,
// while it is open, to the window it is opened from, so that it opens above that window and
// never behind a tool window. Afterwards it goes back to its own parent, which owns it.
// No owner: the active window.
class TDialogOwner {
public:
    TDialogOwner(QDialog& dialog, QWidget* owner);
    ~TDialogOwner();
    TDialogOwner(const TDialogOwner&) = delete;
    TDialogOwner& operator=(const TDialogOwner&) = delete;

private:
    QDialog& dialog_;
    QPointer<QWidget> parent_;
    bool moved_ = false;
};

// Makes a non-modal editing dialog a tool window of its parent (the main window): above it,
// below its modal dialogs and below every other program.
void MakeToolWindow(QDialog& dialog);
