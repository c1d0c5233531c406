/*
 * Groups writes into undo steps by number: typing in one field repeats its number, a new field or
 * a regained focus leads to a higher one, and other controls pass 0.
 */
#include "ui/editors/TypingSteps.h"

#include <QEvent>

TTypingSteps::TTypingSteps(const TEditorServices& services, QObject* parent)
    : QObject(parent), services_(services) {}

bool TTypingSteps::Typed(QWidget& field, const std::function<void()>& write) {
    if (field_ != &field) {
        // Focusing the field again starts new typing (installed once however often called).
        field.installEventFilter(this);
        field_ = &field;
        // Raised before Run, so typing counts from 1 and stays apart from the 0 of Other.
        ++typing_;
    }
    return Run(typing_, write);
}

bool TTypingSteps::Other(const std::function<void()>& write) {
    field_ = nullptr;
    return Run(0, write);
}

bool TTypingSteps::Run(int typing, const std::function<void()>& write) {
    if (!services_.RunStep)
        return services_.Run(write);
    return services_.RunStep(services_.StepName, typing, write);
}

bool TTypingSteps::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == field_)
        field_ = nullptr;
    return QObject::eventFilter(watched, event);
}
