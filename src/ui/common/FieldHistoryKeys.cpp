/*
 * Lets a window's undo and redo shortcuts run while a text field has the focus but nothing of its
 * own to undo or redo. An event filter on the field refuses the ShortcutOverride event, by which
 * Qt asks the focused widget whether it wants the key before a shortcut runs.
 */
#include "ui/common/FieldHistoryKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TFieldHistoryKeys : public QObject {
public:
    // The field is also the QObject parent, so it deletes the filter and the caller keeps nothing.
    explicit TFieldHistoryKeys(QLineEdit& field) : QObject(&field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &field_ || event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool passed = (key->matches(QKeySequence::Undo) && !field_.isUndoAvailable()) ||
                            (key->matches(QKeySequence::Redo) && !field_.isRedoAvailable());
        if (!passed)
            return false;
        // Not taken by the field: the shortcut of the window's command runs.
        event->ignore();
        // Returning true keeps the event from the field, whose own handling could accept it and so
        // claim the key.
        return true;
    }

private:
    QLineEdit& field_;
};

} // namespace

void PassEmptyFieldHistoryKeys(QLineEdit& field) {
    field.installEventFilter(new TFieldHistoryKeys(field));
}
