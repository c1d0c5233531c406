/*
 * Replaces the context menu of code fields with one that has the clipboard commands and a list of
 * caller-defined entries. Each field gets its own menu, built once and kept; a right click pops it
 * up, and its clipboard commands are enabled or disabled just before it shows. Choosing an entry
 * calls the given function with the field and the entry's mode.
 */
#include "ui/editors/CodesFieldMenu.h"

#include "ui/editors/KeyRecorder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

namespace {

QMenu* CreateMenu(QLineEdit& field, const QList<TCodesMenuEntry>& entries,
                  const TOpenCodesEditor& open) {
    // The field is the menu's parent, so the menu is deleted with it.
    auto* menu = new QMenu(&field);
    QAction* cut = menu->addAction(QCoreApplication::translate("CodesFieldMenu", "Cut"), &field,
                                   &QLineEdit::cut);
    cut->setShortcut(QKeySequence::Cut);
    QAction* copy = menu->addAction(QCoreApplication::translate("CodesFieldMenu", "Copy"), &field,
                                    &QLineEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = menu->addAction(QCoreApplication::translate("CodesFieldMenu", "Paste"), &field,
                                     &QLineEdit::paste);
    paste->setShortcut(QKeySequence::Paste);
    menu->addSeparator();
    for (const TCodesMenuEntry& entry : entries) {
        const int mode = entry.Mode;
        // The callback and the mode are copied into the action, which outlives both the entry list
        // and this call.
        menu->addAction(entry.Caption, &field, [&field, open, mode] { open(field, mode); });
    }
    // Selection and read-only state change between openings, so they are checked each time.
    QObject::connect(menu, &QMenu::aboutToShow, &field, [&field, cut, copy, paste] {
        cut->setEnabled(field.hasSelectedText() && !field.isReadOnly());
        copy->setEnabled(field.hasSelectedText());
        paste->setEnabled(!field.isReadOnly());
    });
    return menu;
}

} // namespace

void InstallCodesFieldMenu(const QList<QLineEdit*>& fields, const QList<TCodesMenuEntry>& entries,
                           TOpenCodesEditor open) {
    for (QLineEdit* field : fields) {
        QMenu* menu = CreateMenu(*field, entries, open);
        // Without this policy the field would open its standard menu and not emit the signal used
        // below.
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(field, &QWidget::customContextMenuRequested, menu,
                         [field, menu](const QPoint& at) { menu->popup(field->mapToGlobal(at)); });
    }
}

QList<TCodesMenuEntry> SelectScancodesEntries() {
    return {{QCoreApplication::translate("CodesFieldMenu", "Select scancodes"), rmBoth},
            {QCoreApplication::translate("CodesFieldMenu", "Select press codes"), rmPress},
            {QCoreApplication::translate("CodesFieldMenu", "Select release codes"), rmRelease}};
}
