/*
 * Linear lookup of keyboard definitions by ID, for callers that can handle a missing one and for
 * those that cannot.
 */
#include "model/Keyboards.h"

#include "support/Error.h"

TKeyboard* TKeyboards::FindByID(int id) const {
    for (const auto& keyboard : *this) {
        if (keyboard->ID() == id)
            return keyboard.get();
    }
    return nullptr;
}

TKeyboard* TKeyboards::ItemByID(int id) const {
    if (TKeyboard* keyboard = FindByID(id))
        return keyboard;
    // ID 7 gives: Keyboard description not found, ID="7".
    throw EError(QStringLiteral("%1, ID=\"%2\"")
                     .arg(QStringLiteral("Keyboard description not found"))
                     .arg(id));
}
