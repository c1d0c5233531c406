#pragma once

#include <QString>

class TKBLayout;
class TKeyboardManager;

// How much of a keyboard's memory a layout takes.
namespace ImageSize {

// The size of the image the layout makes for the program it targets (its program version; the
// newest image for a layout that targets none). Uses formats of its own, so the GUI thread may
// measure while a device job runs.
int Of(TKeyboardManager& manager, TKBLayout& layout);
// The layout memory of the selected keyboard as its last report gave it; 0 while unknown.
int KnownMemory(const TKeyboardManager& manager);
// The share of the memory an image takes, in whole percent, rounded.
int Percent(int imageBytes, int memoryBytes);
// "Image: 5,732 bytes", and " of 32,768 (17%)" when the memory is known.
QString Line(int imageBytes, int memoryBytes = 0);

} // namespace ImageSize
