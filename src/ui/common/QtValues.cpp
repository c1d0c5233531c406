/*
 * Converts fonts and colours between their stored form and Qt's, in both directions. The trip is
 * not always exact: a system colour comes back as a plain one, and a font takes over from `base`
 * whatever Qt's font does not supply.
 */
#include "ui/common/QtValues.h"

#include <QFontDatabase>
#include <array>
#include <cstdlib>

namespace {

constexpr int FallbackPointSize = 8;

} // namespace

QFont ToQFont(const TFontValue& value) {
    // A font without a name is the desktop's, in its size unless one is given.
    const bool desktop = value.Name.isEmpty();
    QFont font =
        desktop ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(value.Name);
    if (!desktop)
        font.setStyleHint(value.Pitch == fpFixed ? QFont::TypeWriter : QFont::SansSerif);
    const int points = std::abs(value.Size());
    // A stored size of 0 leaves the desktop font at its own size but gives a named font the
    // fallback of 8 points. The sign is dropped, so -10 is used as 10.
    if (points > 0 || !desktop)
        font.setPointSize(points > 0 ? points : FallbackPointSize);
    font.setBold(value.Style & fsBold);
    font.setItalic(value.Style & fsItalic);
    font.setUnderline(value.Style & fsUnderline);
    font.setStrikeOut(value.Style & fsStrikeOut);
    return font;
}

TFontValue ToFontValue(const QFont& font, const TFontValue& base) {
    TFontValue value = base;
    value.SetName(font.family());
    // pointSize() is -1 for a font sized in pixels; its height is then stored as a negative
    // number, 16 pixels becoming -16.
    if (font.pointSize() > 0)
        value.SetSize(font.pointSize());
    else if (font.pixelSize() > 0)
        value.Height = -font.pixelSize();
    value.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                  (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    return value;
}

QColor ToQColor(quint32 value) {
    // The classic system colours' standard shades, by index.
    static constexpr std::array<QRgb, 31> SystemShades = {
        0xC8C8C8, 0x000000, 0x0054E3, 0x7A96DF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0xFFFFFF, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
    if ((value >> 24) == 0x80) {
        // The table ends at index 30, so 0x8000001F, index 31, is drawn black.
        const quint32 index = value & 0xFFFFFF;
        return QColor::fromRgb(index < SystemShades.size() ? SystemShades[index] : 0x000000);
    }
    // 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Alpha is dropped and the high byte stays 0, so the result is never read back as a system colour.
quint32 ToColorValue(const QColor& color) {
    return static_cast<quint32>(color.red()) | static_cast<quint32>(color.green()) << 8 |
           static_cast<quint32>(color.blue()) << 16;
}
