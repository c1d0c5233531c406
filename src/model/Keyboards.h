#pragma once

#include "model/Keyboard.h"
#include "model/OwnedList.h"

// The keyboard model definitions, in the order they were read. Layouts refer to the
// definitions in this list, so it keeps them for its whole life.
class TKeyboards : public TOwnedList<TKeyboard> {
public:
    // The first definition with this ID, or none.
    TKeyboard* FindByID(int id) const;
    // As FindByID; raises EError when there is none.
    TKeyboard* ItemByID(int id) const;
};
