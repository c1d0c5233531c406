#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Closing a dialog as the user does: its real buttons clicked, or Enter and Escape typed into
// the focused field. The dialog is shown first, so that its default button is chosen as in
// the program; each returns the dialog's result (still Rejected when OK kept it open).
enum class TClosing { OkButton, CancelButton, Enter, Escape };

inline const char* ClosingName(TClosing closing) {
    switch (closing) {
    case TClosing::OkButton:
        return "OK button";
    case TClosing::CancelButton:
        return "Cancel button";
    case TClosing::Enter:
        return "Enter";
    case TClosing::Escape:
        return "Escape";
    }
    return "";
}

namespace DialogButtons {

inline void Show(QDialog& dialog) {
    if (!dialog.isVisible()) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
    }
}

// The button that confirms: the accept button of the button box, else the push button that
// is the dialog's default.
inline QPushButton* OkButton(QDialog& dialog) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return qobject_cast<QPushButton*>(button);
        }
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault())
            return button;
    }
    return nullptr;
}

inline QPushButton* CancelButton(QDialog& dialog) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                return qobject_cast<QPushButton*>(button);
        }
    }
    return dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"));
}

inline void Click(QPushButton* button, const QDialog& dialog, const char* what) {
    EXPECT_NE(button, nullptr) << what << " of " << dialog.windowTitle().toStdString();
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

inline void Type(QDialog& dialog, Qt::Key key) {
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus ? focus : &dialog, key);
}

} // namespace DialogButtons

inline int CloseDialog(QDialog& dialog, TClosing closing) {
    DialogButtons::Show(dialog);
    switch (closing) {
    case TClosing::OkButton:
        DialogButtons::Click(DialogButtons::OkButton(dialog), dialog, "OK");
        break;
    case TClosing::CancelButton:
        DialogButtons::Click(DialogButtons::CancelButton(dialog), dialog, "Cancel");
        break;
    case TClosing::Enter:
        DialogButtons::Type(dialog, Qt::Key_Return);
        break;
    case TClosing::Escape:
        DialogButtons::Type(dialog, Qt::Key_Escape);
        break;
    }
    return dialog.result();
}

inline int ClickOk(QDialog& dialog) {
    return CloseDialog(dialog, TClosing::OkButton);
}

inline int ClickCancel(QDialog& dialog) {
    return CloseDialog(dialog, TClosing::CancelButton);
}
