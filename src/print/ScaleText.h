#pragma once

#include <QString>
#include <QStringList>

// The scales the print preview offers, and the one it starts with.
QStringList ScaleChoices();
inline constexpr int DefaultScale = 100;

// The scale in per cent that a user typed or chose: a whole number, optionally followed
// by "%", limited to [minimum, maximum]. Raises EError "Invalid scale value" otherwise.
int ParseScaleText(const QString& text, int minimum, int maximum);

// How the scale field shows a scale: "150%".
QString ScaleText(int percent);
