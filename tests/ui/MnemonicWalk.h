#pragma once

#include "DialogButtons.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

// The mnemonics of a dialog as the keyboard user meets them: every label of a field and every
// button (but for the dialog's own Enter and Escape buttons, and the small tool buttons beside
// fields) has one, and no two that show together share a letter. Tab pages show one at a time:
// the controls of a page meet those outside the pages, never those of another page.
namespace MnemonicWalk {

inline QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return {};
}

// The tab page the widget sits on; none (the dialog) outside the pages.
inline const QWidget* PageOf(const QWidget* widget, const QWidget* dialog) {
    for (const QWidget* w = widget; w && w != dialog; w = w->parentWidget()) {
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return w;
    }
    return dialog;
}

inline bool ExplicitlyHidden(const QWidget* widget, const QWidget* dialog) {
    for (const QWidget* w = widget; w && w != dialog; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return true;
    }
    return false;
}

inline bool NeedsMnemonic(const QAbstractButton* button, QDialog& dialog) {
    if (qobject_cast<const QToolButton*>(button))
        return false;
    return button != DialogButtons::OkButton(dialog) &&
           button != DialogButtons::CancelButton(dialog);
}

// "Dialog title: ..." for every label or button without a mnemonic and every shared letter.
inline QStringList Faults(QDialog& dialog) {
    struct TCarrier {
        QString Text;
        const QWidget* Page;
    };
    QList<TCarrier> carriers;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() && !ExplicitlyHidden(label, &dialog))
            carriers << TCarrier{label->text(), PageOf(label, &dialog)};
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (NeedsMnemonic(button, dialog) && !ExplicitlyHidden(button, &dialog))
            carriers << TCarrier{button->text(), PageOf(button, &dialog)};
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->isCheckable() && !ExplicitlyHidden(group, &dialog))
            carriers << TCarrier{group->title(), PageOf(group, &dialog)};
    }
    for (const QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            carriers << TCarrier{tabs->tabText(i), PageOf(tabs, &dialog)};
    }

    const QString title = dialog.windowTitle() + QStringLiteral(": ");
    QStringList faults;
    for (qsizetype i = 0; i < carriers.size(); ++i) {
        const TCarrier& a = carriers.at(i);
        const QChar letter = Mnemonic(a.Text);
        if (letter.isNull()) {
            faults << title + QStringLiteral("\"%1\" has no mnemonic").arg(a.Text);
            continue;
        }
        for (qsizetype j = i + 1; j < carriers.size(); ++j) {
            const TCarrier& b = carriers.at(j);
            const bool together = a.Page == b.Page || a.Page == &dialog || b.Page == &dialog;
            if (together && Mnemonic(b.Text) == letter)
                faults << title + QStringLiteral("\"%1\" and \"%2\" share %3")
                                      .arg(a.Text, b.Text, QString(letter));
        }
    }
    return faults;
}

} // namespace MnemonicWalk
