#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The windows' colours as the settings choose them: the desktop's own style and palette
// ("system"), or Qt's Fusion style with its light or a dark palette.
namespace Theme {

// Applies "system", "light" or "dark" to the whole program; anything else counts as "system".
void Apply(const QString& theme);

// Fusion's colours turned dark: light text on dark grey, a blue highlight.
QPalette DarkPalette();

// Whether text on this background should be light.
bool IsDark(const QColor& background);

// A signal colour (layer arrows, the current layer's codes) made readable on the background:
// kept on light backgrounds, lightened on dark ones.
QColor OnBackground(const QColor& accent, const QColor& background);

} // namespace Theme
