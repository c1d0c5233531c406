/*
 * Looks for keys that would trigger two actions at once, and tries the shortcuts and menus as a
 * user would. AmbiguousShortcuts() gathers the actions of the top-level windows, Scopes() turns
 * each into the widgets where its shortcut can fire, and Overlap() decides whether two such places
 * meet. Only widgets that exist are seen, so a test has to open its windows and documents before
 * it asks. The other tests send real key presses to the focused widget, compare the toolbars with
 * the menus, and check the mnemonics of the dialogs.
 */
#include "EveryWindow.h"
#include "MainFixture.h"
#include "MnemonicWalk.h"
#include "Screenshots.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuPicture.h"
#include "ui/grid/KeyGrid.h"
#include "ui/print/fmuPreview.h"
#include "ui_KeyDialog.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// A window's shortcuts fire in it; inside an MDI area only in the active document window.
QWidget* ShortcutWindow(QWidget* widget) {
    // The climb starts at the widget itself and ends at the nearest MDI sub-window, so the actions
    // of two documents get separate scopes although both lie in one main window.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->windowType() == Qt::SubWindow)
            return w;
    }
    return widget->window();
}

// The widgets within which a shortcut of the action can fire; nothing for one that fires in
// the whole program.
QList<QWidget*> Scopes(const QAction& action) {
    QList<QWidget*> scopes;
    for (QObject* object : action.associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            continue;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            // A menu's entry fires where the menu is reached from; a popup only while it is open.
            const QList<QWidget*> owners = Scopes(*menu->menuAction());
            // The recursion climbs through submenus: an entry two menus deep ends at the window
            // that holds the menu bar. A menu whose own action sits on no widget, such as a
            // context menu, is its own scope.
            scopes << (owners.isEmpty() ? QList<QWidget*>{menu} : owners);
            continue;
        }
        switch (action.shortcutContext()) {
        case Qt::ApplicationShortcut:
            // Scopes gathered from earlier widgets are dropped on purpose, because an empty list
            // is the sign for the whole program.
            return {};
        case Qt::WindowShortcut:
            scopes << ShortcutWindow(widget);
            break;
        case Qt::WidgetShortcut:
        case Qt::WidgetWithChildrenShortcut:
            scopes << widget;
            break;
        }
    }
    // An action attached to no widget comes out empty as well; the caller tells the two apart by
    // associatedObjects().
    return scopes;
}

// Two places meet when they are the same widget or one contains the other, since focus in the
// inner one is then in both. A main window meets its document's sub-window, while two sibling
// sub-windows do not meet. isAncestorOf() stops at window borders, so a dialog does not meet the
// main window that is its parent. An empty list meets nothing.
bool Overlap(const QList<QWidget*>& first, const QList<QWidget*>& second) {
    for (QWidget* a : first) {
        for (QWidget* b : second) {
            if (a == b || a->isAncestorOf(b) || b->isAncestorOf(a))
                return true;
        }
    }
    return false;
}

// The parent's class tells apart actions that carry the same text in different windows.
QString Name(const QAction& action) {
    return QStringLiteral("\"%1\" (%2)")
        .arg(action.text(), action.parent()
                                ? QString::fromLatin1(action.parent()->metaObject()->className())
                                : QStringLiteral("no parent"));
}

// Every pair of actions, among all of the program's windows, that one key would trigger at once.
QStringList AmbiguousShortcuts() {
    // findChildren() also descends into dialogs that are children of a window and top-level
    // themselves, so one action can be listed more than once.
    QList<QAction*> actions;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        actions << window->findChildren<QAction*>();
        actions << window->actions();
    }
    QStringList found;
    QSet<QString> seen;
    for (int i = 0; i < actions.size(); ++i) {
        for (int j = i + 1; j < actions.size(); ++j) {
            const QAction& a = *actions.at(i);
            const QAction& b = *actions.at(j);
            // An action listed twice is no conflict with itself. Hidden actions are left out, but
            // disabled ones count, as they may be enabled later.
            if (&a == &b || !a.isVisible() || !b.isVisible())
                continue;
            for (const QKeySequence& key : a.shortcuts()) {
                if (key.isEmpty() || !b.shortcuts().contains(key))
                    continue;
                const QList<QWidget*> scopesA = Scopes(a);
                const QList<QWidget*> scopesB = Scopes(b);
                // Empty scopes on an attached action mean that it fires everywhere, so sharing the
                // key is enough. Without this test Overlap() would find no common place and let
                // the pair pass.
                const bool global = (scopesA.isEmpty() && !a.associatedObjects().isEmpty()) ||
                                    (scopesB.isEmpty() && !b.associatedObjects().isEmpty());
                if (!global && !Overlap(scopesA, scopesB))
                    continue;
                const QString text = key.toString() + QStringLiteral(": ") + Name(a) +
                                     QStringLiteral(" and ") + Name(b);
                // Repeated entries in the action list can bring up the same pair again; its text
                // serves as the key that keeps it from being reported twice.
                if (!seen.contains(text)) {
                    seen << text;
                    found << text;
                }
            }
        }
    }
    return found;
}

// The actions a menu reaches, its submenus' included.
QSet<const QAction*> MenuActions(const QList<QAction*>& actions) {
    QSet<const QAction*> reached;
    for (const QAction* action : actions) {
        reached << action;
        if (const QMenu* menu = action->menu())
            reached += MenuActions(menu->actions());
    }
    return reached;
}

} // namespace

class MainShortcutTest : public MainWindowTest {};

TEST_F(MainShortcutTest, NoShortcutOfAnyWindowIsAmbiguous) {
    CreateMain();
    // The dialogs are made only on use, so they are forced into being first. Two documents follow,
    // to compare the actions of one document window with those of another, and then the key is
    // edited in both views.
    EveryWindow(*main);
    Trigger(TCommand::New);
    Trigger(TCommand::New);
    Layout().SetSelection({2, 3, 2, 3});
    Trigger(TCommand::EditKey);
    Trigger(TCommand::ViewPictures);
    Trigger(TCommand::EditKey);
    EXPECT_EQ(AmbiguousShortcuts(), QStringList());

    // The preview is a window of its own, with its own "Print...".
    Trigger(TCommand::Preview);
    EXPECT_EQ(AmbiguousShortcuts(), QStringList());
    for (TfmPreview* preview : main->findChildren<TfmPreview*>())
        preview->close();
}

TEST_F(MainShortcutTest, PreviewOpensByItsShortcut) {
    CreateMain();
    Trigger(TCommand::New);
    Trigger(TCommand::ViewPictures);
    main->activateWindow();
    // Activation is asynchronous, and a window shortcut does not fire until its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    Doc()->Grid().setFocus();
    // The press goes to the focused widget rather than to the action, so it passes through Qt's
    // own shortcut handling.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    const QList<TfmPreview*> previews = main->findChildren<TfmPreview*>();
    ASSERT_EQ(previews.size(), 1);
    previews.first()->close();
}

TEST_F(MainShortcutTest, MainWindowShortcutsWorkInTheKeyAndPictureDialogs) {
    CreateMain();
    Trigger(TCommand::New);
    Layout().SetSelection({2, 3, 2, 3});
    Trigger(TCommand::EditKey);
    TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
    keyDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keyDialog));

    keyDialog.Form().keyTypeList->setFocus();
    // Layers count from 0, so index 1 is the second layer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(Layout().LayerIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Action(TCommand::ViewPictures)->isChecked());

    // A text field keeps its own editing keys.
    keyDialog.Form().textEdit->setFocus();
    keyDialog.Form().textEdit->setText(QStringLiteral("note"));
    keyDialog.Form().textEdit->selectAll();
    // Emptied first, so that the text found afterwards can come only from this Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("note"));

    TfmPicture& picture = main->Editors().Picture();
    // The pictures view, switched on by the shortcut above, makes this command open the picture
    // dialog instead of the key dialog.
    Trigger(TCommand::EditKey);
    picture.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picture));
    QTest::keyClick(&picture, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(Action(TCommand::ViewLayout)->isChecked());
}

// Whoever works without a mouse reaches every command through the menus.
TEST_F(MainShortcutTest, EveryToolbarCommandIsInAMenu) {
    CreateMain();
    const QSet<const QAction*> inMenus = MenuActions(main->menuBar()->actions());
    QStringList missing;
    for (const QToolBar* bar : main->findChildren<QToolBar*>()) {
        for (const QAction* action : bar->actions()) {
            // Separators and embedded widgets are no commands, so they need no menu entry.
            if (!action->isSeparator() && !qobject_cast<const QWidgetAction*>(action) &&
                !inMenus.contains(action))
                missing << bar->windowTitle() + QStringLiteral(": ") + action->iconText();
        }
    }
    EXPECT_EQ(missing, QStringList());
    EXPECT_EQ(Action(TCommand::EditIButton)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
}

class MnemonicTest : public EveryWindowTest {};

TEST_F(MnemonicTest, EveryDialogsLabelsAndButtonsHaveMnemonicsNoneTwice) {
    OpenEveryWindow();
    QStringList faults;
    int dialogs = 0;
    for (QWidget* window : ProgramWindows()) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            faults << MnemonicWalk::Faults(*dialog);
            ++dialogs;
            SaveScreenshot(*dialog, QStringLiteral("mnemonics-") +
                                        QString::fromLatin1(dialog->metaObject()->className()));
        }
    }
    // With no dialogs open the list of faults would be empty too; the lower bound keeps the test
    // from passing on nothing.
    EXPECT_GE(dialogs, 20);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}
