/*
 * Checks the conversion between points and pixel height, and the rules for font names.
 */
#include "support/FontValue.h"

#include <gtest/gtest.h>

TEST(FontValue, SizeFollowsHeightAndPixelsPerInch) {
    const struct {
        int pixelsPerInch;
        int points;
        int height;
    } cases[] = {{96, 8, -11}, {96, 12, -16}, {120, 8, -13}, {72, 10, -10}};
    for (const auto& c : cases) {
        TFontValue font;
        font.PixelsPerInch = c.pixelsPerInch;
        // Needs PixelsPerInch first. 8 points at 96 give 10.67, rounded to -11; back again, 11 *
        // 72 / 96 = 8.25 rounds to 8.
        font.SetSize(c.points);
        EXPECT_EQ(font.Height, c.height) << c.pixelsPerInch << " " << c.points;
        EXPECT_EQ(font.Size(), c.points) << c.pixelsPerInch << " " << c.points;
    }
    TFontValue broken;
    broken.PixelsPerInch = 0;
    EXPECT_EQ(broken.Size(), 1) << "no division by zero";
}

TEST(FontValue, NameRules) {
    TFontValue font;
    font.SetName(QString());
    EXPECT_EQ(font.Name, QLatin1String("MS Sans Serif"));
    // 40 characters are longer than the limit, so the name is cut to it.
    font.SetName(QString(40, QLatin1Char('x')));
    EXPECT_EQ(font.Name.size(), TFontValue::MaxNameLength);
}
