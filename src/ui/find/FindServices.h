#pragma once

#include "ui/editors/EditorServices.h"

#include <functional>

class TAppSettings;
class TLogMessage;

// What the find and replace dialogs work with besides the layout: where their histories
// are kept, the message sink their results go to, and the message window that shows them.
struct TFindServices {
    TEditorServices Editor;
    TAppSettings& Settings;
    TLogMessage& Messages;
    std::function<void()> ClearMessages;
    std::function<void()> ShowMessages;
};
