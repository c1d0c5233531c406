#pragma once

class IPrompt;
class QWidget;
class TAppSettings;
class TKBLayout;
class TKBLayoutFormat;

// Binary images keep no key pictures and no key notes. Before one is written from a layout
// that has them, the user is told how many keys would lose them ("Do not ask again" stops the
// question). True when saving may go on.
bool ConfirmBinarySave(const TKBLayoutFormat& format, const TKBLayout& layout,
                       TAppSettings& settings, IPrompt& prompt, QWidget* parent);

// The keys (positions, on any layer) with a picture, a picture text or a note.
int KeysWithPicturesOrNotes(const TKBLayout& layout);
