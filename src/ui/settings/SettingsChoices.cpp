/*
 * Turns the loaded keyboard definitions into name and identifier pairs, in the collection's own
 * order.
 */
#include "ui/settings/SettingsChoices.h"

#include "model/Keyboards.h"

QList<TSettingsChoice> KeyboardChoices(const TKeyboards& keyboards) {
    QList<TSettingsChoice> choices;
    for (const auto& keyboard : keyboards)
        choices.append({keyboard->Name(), keyboard->ID()});
    return choices;
}
