#pragma once

#include <QString>

class TScanCodes;

// What a till receives as text when a key sends its codes: the characters the presses type
// under a system keyboard layout, with Shift and Caps Lock as the codes leave them.
namespace TillText {

enum TLayout { tlUsEnglish, tlRussian };

// Enter, Tab and Backspace show as "⏎", "⇥" and "⌫"; a press that types nothing printable
// (a function or cursor key, a key pressed with Ctrl or Alt, raw bytes) shows as its name in
// "‹›" ("‹F1›"). Releases and the modifier keys themselves show nothing.
QString Typed(const TScanCodes& codes, TLayout layout);

} // namespace TillText
