#pragma once

#include "support/FontValue.h"

#include <QColor>
#include <QFont>

// A stored font for the screen. A face this system lacks (the stored fonts name Windows
// faces) falls back to Qt's nearest sans-serif match; the stored value keeps its name.
QFont ToQFont(const TFontValue& value);
// A font chosen on screen as a stored value; colour, character set and resolution basis stay
// those of `base`.
TFontValue ToFontValue(const QFont& font, const TFontValue& base);

// A colour as layouts store it: red in the low byte, then green, then blue. A value with the
// high byte 0x80 names a system colour by its index and is drawn in that colour's standard
// shade.
QColor ToQColor(quint32 value);
// Back to the stored form (always a plain colour).
quint32 ToColorValue(const QColor& color);
