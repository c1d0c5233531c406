#pragma once

#include <QString>

class TKBLayout;

// The caption of the key and picture dialogs: the dialog's name and the selected keys
// ("Key: Button (3, 2)"), or the name alone while no key is selected.
QString EditorCaption(const QString& dialogName, const TKBLayout& layout);
