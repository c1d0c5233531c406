#pragma once

#include "support/Error.h"

#include <QString>

// The message an action raises, or an empty text when it raises none.
template <class F> QString ErrorOf(F&& action) {
    try {
        action();
    } catch (const EError& e) {
        return e.Message();
    }
    return {};
}
