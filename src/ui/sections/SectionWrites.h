#pragma once

#include "model/MComponent.h"

#include <QString>

class TNotes;

// Writes of the section dialogs that the model does not mark modified by itself (code texts
// do: TScanCodes::SetText). Each marks the layout modified only when the value changes.

// An invalid text raises the model's parse error and changes nothing.
void WriteNotesText(TNotes& notes, const QString& text);

// A switch of a section, a plain field of the model.
template <typename Section, typename Setter>
void StoreSwitch(Section& section, bool current, bool value, Setter set) {
    if (current == value)
        return;
    (section.*set)(value);
    static_cast<TMComponent&>(section).Modify();
}
