#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// Windows-1251, the code page of the program's XML files, as libxml2's converter defines
// it: a table from Unicode to the code page's single bytes, built once.
class TXmlCodePage {
public:
    static constexpr const char* Name = "windows-1251";

    // The table, or null when the converter is missing from this system.
    static const TXmlCodePage* Instance();

    // The byte that stands for the character, or -1 when the code page lacks it.
    int Byte(char32_t c) const {
        if (c < 0x80)
            return static_cast<int>(c);
        return c < bytes_.size() && bytes_[c] ? bytes_[c] : -1;
    }

    // Text in the code page converted to UTF-8, or a null array when it holds a byte that
    // the code page leaves undefined.
    QByteArray ToUtf8(const QByteArray& text) const;

private:
    TXmlCodePage() = default;
    bool Build();

    // The code page's upper half lies below U+2200 (the highest is the trade mark sign).
    std::array<std::uint8_t, 0x2200> bytes_{};
    // Each byte of the upper half in UTF-8; empty for an undefined byte.
    std::array<QByteArray, 128> utf8_;
};
