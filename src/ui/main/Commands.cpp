/*
 * Builds a QAction from each table row, fills gaps in the row from its caption, and files the
 * action under its command value. A trigger passes the row's handler to the shared runner and
 * notes the action as running meanwhile. The set is the parent of its actions, so they go when it
 * goes.
 */
#include "ui/main/Commands.h"

#include "support/Error.h"

#include <QAction>
#include <QIcon>

TCommandSet::TCommandSet(QObject* parent, TCommandRunner runner)
    : QObject(parent), runner_(std::move(runner)) {}

void TCommandSet::Add(const TCommandRow& row) {
    auto* action = new QAction(row.Caption, this);
    action->setShortcut(row.Shortcut);
    if (!row.Icon.isEmpty())
        action->setIcon(QIcon::fromTheme(row.Icon));
    // A caption of "&Open..." with no toolbar caption gives "Open", which also serves as the tool
    // tip when there is no hint.
    const QString toolCaption =
        row.ToolCaption.isEmpty() ? PlainCaption(row.Caption) : row.ToolCaption;
    action->setIconText(toolCaption);
    action->setToolTip(row.Hint.isEmpty() ? toolCaption : row.Hint);
    action->setCheckable(row.Checkable);
    // Checkable commands set their own check in the refresh; the handler runs on trigger.
    connect(action, &QAction::triggered, this, [this, action, handler = row.Handler] {
        // Handlers can nest, as when one opens a dialog or triggers another command; putting the
        // outer action back keeps Running right for the rest of the outer handler.
        QAction* outer = std::exchange(running_, action);
        runner_(handler);
        running_ = outer;
    });
    actions_[row.Command] = action;
}

QAction* TCommandSet::Action(TCommand command) const {
    const auto found = actions_.find(command);
    // An unknown command is an error here, not a null pointer; callers that may lack one ask
    // Contains first.
    if (found == actions_.end())
        throw EError(QStringLiteral("Unknown command %1").arg(static_cast<int>(command)));
    return found->second;
}

bool TCommandSet::Contains(TCommand command) const {
    return actions_.count(command) != 0;
}

QString TCommandSet::PlainCaption(const QString& caption) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}
