/*
 * Moves a dialog to the window it is opened from for as long as a TDialogOwner lives, and moves it
 * back when that object is destroyed.
 */
#include "ui/common/DialogOwner.h"

#include <QApplication>
#include <QDialog>

TDialogOwner::TDialogOwner(QDialog& dialog, QWidget* owner)
    : dialog_(dialog), parent_(dialog.parentWidget()) {
    QWidget* window = owner ? owner->window() : QApplication::activeWindow();
    if (!window || window == &dialog || window == parent_)
        return;
    // setParent without flags would reset them and embed the dialog in the window as a child
    // widget; passing them on keeps it a window of its own.
    dialog_.setParent(window, dialog_.windowFlags());
    moved_ = true;
}

TDialogOwner::~TDialogOwner() {
    if (moved_)
        dialog_.setParent(parent_, dialog_.windowFlags());
}

void MakeToolWindow(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
}
