/*
 * Turns a stored font into a Qt font, keeping Qt's own default size unless the stored point size
 * is positive.
 */
#include "ui/common/Fonts.h"

QFont ToQFont(const TFontValue& value) {
    QFont font(value.Name);
    if (value.Size() > 0)
        font.setPointSize(value.Size());
    font.setBold((value.Style & fsBold) != 0);
    font.setItalic((value.Style & fsItalic) != 0);
    font.setUnderline((value.Style & fsUnderline) != 0);
    font.setStrikeOut((value.Style & fsStrikeOut) != 0);
    font.setStyleHint(value.Pitch == fpFixed ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}
