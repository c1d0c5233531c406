#pragma once

#include "model/Key.h"

#include <QStringList>

// The key dialog's key type list: entry i is key type i + 1, from "Macro" to "Switch to
// layer 4 temporary". A key without a type has no entry (-1).
QStringList KeyTypeCaptions();
int KeyTypeIndex(TKeyType keyType);
TKeyType KeyTypeAt(int index);
