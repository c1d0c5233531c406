#include "support/FontValue.h"

#include <cstdlib>
#include <limits>

namespace {

// a * b / c rounded half away from zero; -1 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const qint64 product = static_cast<qint64>(a) * b;
    const qint64 half = std::llabs(static_cast<qint64>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const qint64 quotient = (std::llabs(product) + half) / std::llabs(static_cast<qint64>(c));
    if (quotient > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(negative ? -quotient : quotient);
}

} // namespace

int TFontValue::Size() const {
    return -MulDiv(Height, 72, PixelsPerInch);
}

void TFontValue::SetSize(int points) {
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void TFontValue::SetName(const QString& name) {
    if (!name.isEmpty())
        Name = name.left(MaxNameLength);
}
