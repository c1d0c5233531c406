#pragma once

#include "model/LayoutDiff.h"

#include <QtGlobal>

class TKeyboardManager;

// What a keyboard running that program version can hold: the image its program reads.
TDiffScope KeyboardLayoutScope(TKeyboardManager& manager, quint16 programVersion);
