/*
 * Passes exceptions that escape event delivery to the handler, if one is set, and reports the
 * event as not handled.
 */
#include "ui/errors/GuardedApplication.h"

#include "ui/errors/ExceptionHandler.h"

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!handler_)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handler_->Handle(std::current_exception());
        return false;
    }
}
