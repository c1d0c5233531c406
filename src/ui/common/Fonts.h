#pragma once

#include "support/FontValue.h"

#include <QFont>

// A stored font as a Qt font. A face this system lacks (the stored default is a Windows
// one) becomes Qt's nearest match; the stored name itself is left alone.
QFont ToQFont(const TFontValue& value);
