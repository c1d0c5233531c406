#pragma once

#include <QString>
#include <QtGlobal>

enum TFontPitch : quint8 {
    fpDefault = 0,
    fpVariable = 1,
    fpFixed = 2,
};

// Font style bits as layout files and settings store them.
enum TFontStyleBit : quint8 {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// A font as plain data: what key pictures and the settings store. The size in points is
// derived from the height (negative: character height in pixels) and the pixels per inch,
// so setting either one keeps the other consistent.
struct TFontValue {
    static constexpr int MaxNameLength = 31;

    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11;
    int PixelsPerInch = 96;
    quint32 Color = 0; // red in the low byte, then green, then blue
    quint8 Charset = 1;
    TFontPitch Pitch = fpDefault;
    quint8 Style = 0; // TFontStyleBit values

    // Points, rounded: -Height * 72 / PixelsPerInch.
    int Size() const;
    void SetSize(int points);
    // An empty name keeps the current one; longer names are cut to MaxNameLength characters.
    void SetName(const QString& name);

    bool operator==(const TFontValue&) const = default;
};
