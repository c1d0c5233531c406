#include "model/TillText.h"

#include "QtPrinters.h"
#include "model/ScanCodes.h"

#include <gtest/gtest.h>

TEST(TillTextTest, PressesTypeTheirCharactersUnderBothLayouts) {
    struct Case {
        const char* codes;
        const char* us;
        const char* ru;
    };
    const Case cases[] = {
        // Shift held for the first letter only; releases type nothing.
        {"+LShift +T -T -LShift +O -O +T -T +A -A +L -L +ENTER -ENTER", "Total⏎", "Ещефд⏎"},
        // Caps Lock turns letters upper case, and Shift then lower case; digits stay.
        {"+CAPS -CAPS +A +LShift +B +2 -LShift +3", "Ab@3", "Фи\"3"},
        {"+` +[ +; +' +, +. +/ +\\", "`[;',./\\", "ёхжэбю.\\"},
        {"+RShift +/ +\\ +4 +6 +7 -RShift", "?|$^&", ",/;:?"},
        {"+<7> +<.> +</> +<Enter> +Space +TAB +Backspace", "7./⏎ ⇥⌫", "7./⏎ ⇥⌫"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        TScanCodes codes;
        codes.SetText(QString::fromUtf8(c.codes));
        EXPECT_EQ(TillText::Typed(codes, TillText::tlUsEnglish), QString::fromUtf8(c.us));
        EXPECT_EQ(TillText::Typed(codes, TillText::tlRussian), QString::fromUtf8(c.ru));
    }
}

TEST(TillTextTest, PressesThatTypeNothingPrintableAreNamed) {
    TScanCodes codes;
    // Function and cursor keys, a key pressed with Ctrl, raw bytes.
    codes.SetText(QStringLiteral("+F1 -F1 +Up +LCtrl +C -C -LCtrl +X"));
    codes.AddBytes(QByteArray::fromHex("99"));
    EXPECT_EQ(TillText::Typed(codes, TillText::tlUsEnglish), QString::fromUtf8("‹F1›‹Up›‹C›x‹99›"));
    EXPECT_EQ(TillText::Typed(codes, TillText::tlRussian), QString::fromUtf8("‹F1›‹Up›‹C›ч‹99›"));
}
