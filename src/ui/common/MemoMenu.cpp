/*
 * Builds the context menu of a text area and keeps its entries in step with the selection and the
 * clipboard. The entries call the area's own editing slots, so the menu holds no text state. When
 * shortcuts are wanted, the same actions are also added to the area, and an event filter keeps the
 * area from claiming their keys first. The menu and the filter are children of the area and go
 * when it does.
 */
#include "ui/common/MemoMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

namespace {

// Lets the menu's shortcuts reach their actions: the text area would otherwise take the
// keys as its own editing keys first.
class TMenuShortcuts : public QObject {
public:
    TMenuShortcuts(QMenu& menu, QObject* parent) : QObject(parent), menu_(menu) {}

    // Qt first offers a key press to the focused widget as a ShortcutOverride; if the widget
    // accepts it, the key is treated as typing and no shortcut fires. Leaving the event ignored
    // and returning true keeps the area from seeing the offer, so the matching action runs. Other
    // keys return false and reach the area as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : menu_.actions()) {
            // The separator is in this list too and has no shortcut, hence the test for an empty
            // one.
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QMenu& menu_;
};

bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

QMenu* InstallMemoMenu(QPlainTextEdit& memo, bool shortcuts) {
    auto* menu = new QMenu(&memo);
    QPlainTextEdit* area = &memo;
    QAction* cut =
        menu->addAction(QCoreApplication::translate("MemoMenu", "Cut"), area, &QPlainTextEdit::cut);
    QAction* copy = menu->addAction(QCoreApplication::translate("MemoMenu", "Copy"), area,
                                    &QPlainTextEdit::copy);
    QAction* paste = menu->addAction(QCoreApplication::translate("MemoMenu", "Paste"), area,
                                     &QPlainTextEdit::paste);
    QAction* clear = menu->addAction(QCoreApplication::translate("MemoMenu", "Clear"), area,
                                     &QPlainTextEdit::clear);
    menu->addSeparator();
    QAction* selectAll = menu->addAction(QCoreApplication::translate("MemoMenu", "Select all"),
                                         area, &QPlainTextEdit::selectAll);

    // A disabled action does not answer its shortcut either, so refreshing only when the menu
    // opens would not be enough: Ctrl+C must work right after a selection is made, with the menu
    // never shown.
    const auto refresh = [area, cut, copy, paste] {
        const bool selection = area->textCursor().hasSelection();
        cut->setEnabled(selection && !area->isReadOnly());
        copy->setEnabled(selection);
        paste->setEnabled(ClipboardHasText() && !area->isReadOnly());
    };
    refresh();
    QObject::connect(menu, &QMenu::aboutToShow, area, refresh);
    QObject::connect(area, &QPlainTextEdit::selectionChanged, area, refresh);
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, area, refresh);

    if (shortcuts) {
        cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        for (QAction* action : menu->actions()) {
            // A WidgetShortcut fires only while a widget holding the action has the focus, so the
            // actions must be added to the area as well as to the menu. It also keeps several
            // areas in one window from competing for the same keys.
            action->setShortcutContext(Qt::WidgetShortcut);
            area->addAction(action);
        }
        area->installEventFilter(new TMenuShortcuts(*menu, area));
    }

    // With the default policy the area would show its built-in menu and never emit
    // customContextMenuRequested.
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, menu,
                     [area, menu](const QPoint& at) { menu->popup(area->mapToGlobal(at)); });
    return menu;
}
