/*
 * Turns a plain F1 press into a call of show_ with the topic of the window it was pressed in.
 */
#include "ui/help/HelpKey.h"

#include "ui/help/HelpTopics.h"
#include "ui/help/fmuHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

THelpKey::THelpKey(TShowTopic show, QObject* parent) : QObject(parent), show_(std::move(show)) {}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // An application filter also sees keys sent to QWindow objects, which must not be cast to
    // QWidget.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // The help window itself has nothing to look up.
    if (qobject_cast<TfmHelp*>(window))
        return false;
    show_(HelpTopics::TopicFor(window));
    // Swallows the key, so the widget does not handle F1 as well.
    return true;
}
