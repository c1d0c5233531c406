#pragma once

#include "model/KeyList.h"

// The value every key of the list shares: the first key's value when all keys agree, else
// (and for an empty list) the default.
template <typename Read, typename T>
T CommonValue(const TKeyList& keys, Read read, const T& defaultValue) {
    if (keys.IsEmpty())
        return defaultValue;
    const T first = read(*keys.Items(0));
    for (const TKey* key : keys) {
        if (!(read(*key) == first))
            return defaultValue;
    }
    return first;
}
