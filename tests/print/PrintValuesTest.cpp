/*
 * Checks the value conversions behind printing: scale texts, the fitting of a picture into a key
 * cap, stored colour numbers and paper names. Each test calls free functions directly with fixed
 * inputs, so no keyboard, layout or printer is needed and the tests share no state. Bad texts are
 * expected to raise an error, whose message ErrorOf hands back for comparison.
 */
#include "../model/ErrorOf.h"
#include "print/ColorValue.h"
#include "print/KeyCapGeometry.h"
#include "print/PaperSize.h"
#include "print/ScaleText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleTextTest, WholeNumbersWithOrWithoutPercentAreLimitedToTheRange) {
    const struct {
        const char* text;
        // Numbers outside 10 to 500 are moved to the nearer limit, not refused: 5 and -20 give 10,
        // 9000 gives 500. Spaces around the number and the percent sign are ignored.
        int expected;
    } cases[] = {{"150", 150}, {"150%", 150}, {" 75 % ", 75},
                 {"5", 10},    {"9000", 500}, {"-20", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseScaleText(QString::fromLatin1(c.text), 10, 500), c.expected) << c.text;
    EXPECT_EQ(ScaleText(ParseScaleText(QStringLiteral("150"), 10, 500)), QStringLiteral("150%"));
}

TEST(ScaleTextTest, AnythingElseIsAnInvalidScaleValue) {
    // The whole text must be one decimal integer, so a fraction, trailing letters or a hexadecimal
    // prefix fail instead of being read up to the first bad character.
    for (const char* text : {"abc", "", "%", "1.5", "15x", "0x10"})
        EXPECT_EQ(ErrorOf([&] { ParseScaleText(QString::fromLatin1(text), 10, 500); }),
                  QStringLiteral("Invalid scale value"))
            << text;
}

TEST(ScaleTextTest, ChoicesRunFromHalfToFiveTimes) {
    const QStringList choices = ScaleChoices();
    ASSERT_EQ(choices.size(), 11);
    EXPECT_EQ(choices.first(), QStringLiteral("50%"));
    EXPECT_EQ(choices.at(2), ScaleText(DefaultScale));
    EXPECT_EQ(choices.last(), QStringLiteral("500%"));
}

TEST(FitImageTest, SmallImagesKeepTheirSizeLargeOnesShrinkKeepingTheirShape) {
    const QRect box(10, 20, 107, 107);
    // The picture is centred and the odd pixel goes right and below: (107 - 50) / 2 = 28 and (107
    // - 30) / 2 = 38.
    EXPECT_EQ(FitImage({50, 30}, box), QRect(10 + 28, 20 + 38, 50, 30));
    EXPECT_EQ(FitImage({107, 107}, box), box);
    // Wider than tall: the width decides.
    EXPECT_EQ(FitImage({214, 100}, box), QRect(10, 20 + 28, 107, 50));
    // Taller than wide: the height decides.
    EXPECT_EQ(FitImage({60, 214}, box), QRect(10 + 38, 20, 30, 107));
    // Only one direction too large: still scaled as a whole.
    EXPECT_EQ(FitImage({200, 50}, box), QRect(10, 20 + 40, 107, 27));
    // The box leaves 10 pixels free on each side: 127 - 2 * 10 = 107.
    EXPECT_EQ(ImageBox(QRect(0, 0, 127, 127)), QRect(10, 10, 107, 107));
}

TEST(ColorValueTest, RedIsTheLowByteAndSystemColoursHaveTheirShades) {
    EXPECT_EQ(ColorFromValue(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromValue(0x00FF0000), QColor(0, 0, 255));
    // Bytes run blue, green, red from high to low, the reverse of QRgb.
    EXPECT_EQ(ColorFromValue(0x00123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorFromValue(ButtonFaceColorValue), QColor(240, 240, 240));
    EXPECT_EQ(ColorFromValue(0x80000005), QColor(Qt::white));
    EXPECT_EQ(ColorFromValue(0x800000FF), QColor(Qt::black));
}

TEST(PaperSizeTest, NamesInAnyCaseAndCustomSizesInMillimetres) {
    EXPECT_EQ(PaperByName(QStringLiteral("a4")).id(), QPageSize::A4);
    EXPECT_EQ(PaperByName(QStringLiteral("Letter")).id(), QPageSize::Letter);
    EXPECT_EQ(PaperByName(QStringLiteral("LEGAL")).id(), QPageSize::Legal);
    EXPECT_EQ(PaperByName(QStringLiteral("jis b5")).id(), QPageSize::JisB5);
    const QSizeF custom = PaperByName(QStringLiteral("100x150")).size(QPageSize::Millimeter);
    EXPECT_NEAR(custom.width(), 100, 0.01);
    EXPECT_NEAR(custom.height(), 150, 0.01);
    EXPECT_NEAR(PaperByName(QStringLiteral("210.5x99mm")).size(QPageSize::Millimeter).width(),
                210.5, 0.01);
    // Besides unknown names, a zero width, a missing height and an oversized width are refused.
    for (const char* name : {"A99", "", "0x100", "100x", "9999x100"})
        EXPECT_TRUE(ErrorOf([&] {
                        PaperByName(QString::fromLatin1(name));
                    }).startsWith(QStringLiteral("Unknown paper size")))
            << name;
}

} // namespace
