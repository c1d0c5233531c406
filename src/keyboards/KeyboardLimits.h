#pragma once

#include <QString>

class TKeyboard;

// What a keyboard can have. A definition file outside these limits is refused when it is
// read: a grid of 100000 columns or a key outside its grid would otherwise be drawn, printed
// and stored cell by cell.
class TKeyboardLimits {
public:
    // Grid columns and rows: a key group stores its corners in single bytes.
    static constexpr int MaxGridSize = 255;
    // Keys and key numbers: the keyboard reports its key count in a single byte.
    static constexpr int MaxKeys = 255;

    // Raises EError naming the file and the attribute of the first value out of range, or
    // of two keys at one position.
    static void Check(const TKeyboard& keyboard, const QString& fileName);
};
