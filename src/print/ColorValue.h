#pragma once

#include <QColor>
#include <QtGlobal>

// The button face of the system colours, which cells without a key may be filled with.
inline constexpr quint32 ButtonFaceColorValue = 0x8000000F;

// A colour as layouts store it: red in the low byte, then green, then blue. A value with
// the high byte 0x80 names a system colour by its index; it is drawn in that colour's
// standard shade, so a file that names one prints the same everywhere.
QColor ColorFromValue(quint32 value);
