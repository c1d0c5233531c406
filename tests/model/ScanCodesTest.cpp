/*
 * Tests the scan code lists: conversion between text such as "+A -A" and keyboard bytes, the
 * length limit, display text, the press and release checks, and find and replace. Most tests fill
 * a TScanCodes and compare its text and bytes; those on checking and searching hang the list in a
 * small component tree, because the messages carry the path and IDs of its owners. Messages arrive
 * through the process-wide TLogMessage, which the fixture redirects into a vector for the length
 * of one test. Errors arrive as EError, and the local ErrorOf turns them into text for comparison.
 */
#include "model/ScanCodes.h"

#include "QtPrinters.h"
#include "model/CodeTable.h"
#include "model/LogMessage.h"
#include "support/Error.h"
#include "support/HexText.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) {
    return HexToBytes(QString::fromLatin1(text));
}

// Decodes UTF-8 because the typing test passes a euro sign, which Latin-1 cannot hold.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The message a call raises, or an empty text when it raises none.
template <class F> QString ErrorOf(F&& call) {
    // Only EError is caught; another exception type escapes and fails the test. Comparing the
    // result with a message therefore also proves that the call threw.
    try {
        call();
    } catch (const EError& e) {
        return e.Message();
    }
    return {};
}

struct TMessage {
    QString Text;
    int LayoutID;
    int ElementID;
};

// Records what the lists write to the process-wide message sink.
class ScanCodesTest : public ::testing::Test {
protected:
    // The callback captures this fixture, while the sink outlives it. TearDown has to remove the
    // callback, or a later message would write into a destroyed vector.
    void SetUp() override {
        TLogMessage::Instance().SetOnMessage(
            [this](const QString& text, int layoutID, int elementID) {
                messages.push_back({text, layoutID, elementID});
            });
    }
    void TearDown() override { TLogMessage::Instance().SetOnMessage({}); }

    std::vector<TMessage> messages;
};

// Marks the top of the tree: the tests expect the LayoutID of a message to be this component's ID,
// and 0 when a list has no such root above it.
class TLayoutRoot : public TMComponent {
public:
    bool IsLayoutRoot() const override { return true; }
};

// layout / "Layer 1" / "Button (3, 2)" / list: the path form the layout check reports.
struct TCaptionedTree {
    // The order of these members matters: layer is built from the address of layout, and key from
    // layer, so each must be declared after the one it uses.
    TLayoutRoot layout;
    TMComponent* layer = new TMComponent(&layout);
    TMComponent* key = new TMComponent(layer);

    TCaptionedTree() {
        layer->SetCaption(QStringLiteral("Layer 1"));
        key->SetCaption(QStringLiteral("Button (3, 2)"));
    }
};

} // namespace

TEST_F(ScanCodesTest, TextParsesToTableCodes) {
    struct Case {
        const char* text;
        const char* formatted;
        const char* bytes;
    };
    // Names match in any letter case and spaces may repeat, but the text comes back in the table's
    // spelling with single spaces. A release puts F0 before the key's byte, after an E0 prefix if
    // there is one: RCtrl is E0 14 pressed and E0 F0 14 released.
    const Case cases[] = {
        {"+A -A", "+A -A", "1C F0 1C"},
        {"+a", "+A", "1C"},
        {"  +A    -A ", "+A -A", "1C F0 1C"},
        {"+SPACE -space", "+Space -Space", "29 F0 29"},
        {"+` -`", "+` -`", "0E F0 0E"},
        {"+RCtrl -rctrl", "+RCtrl -RCtrl", "E0 14 E0 F0 14"},
        {"+<Enter> -PrintScrn", "+<Enter> -PrintScrn", "E0 5A E0 F0 7C E0 F0 12"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TScanCodes codes;
        codes.SetText(Text(c.text));
        EXPECT_EQ(codes.GetText(), Text(c.formatted));
        EXPECT_EQ(codes.GetBytes(), Hex(c.bytes));
    }
    TScanCodes codes;
    codes.SetText(QStringLiteral("+A -A"));
    ASSERT_EQ(codes.Count(), 2);
    const TScanCode& release = *codes.Items(1);
    EXPECT_EQ(release.CodeType(), ctBreak);
    // The scan code 1E belongs to the key and is the same for press and release; only MakeCode and
    // BreakCode differ in the bytes sent.
    EXPECT_EQ(release.ScanCode(), Hex("1E"));
    EXPECT_EQ(release.MakeCode(), Hex("1C"));
    EXPECT_EQ(release.BreakCode(), Hex("F0 1C"));
}

TEST_F(ScanCodesTest, InvalidTextFailsAndLeavesListUnchanged) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A token without a sign is an invalid code, while a signed one with an unknown or empty name
    // is a failed table lookup. Raw bytes that GetText prints, such as 1C, are not accepted back
    // as text.
    const Case cases[] = {
        {"A", "Invalid code, \"A\""},        {"+A x -A", "Invalid code, \"x\""},
        {"+A 1C", "Invalid code, \"1C\""},   {"+Foo", "Scancode \"Foo\" not found"},
        {"+A -", "Scancode \"\" not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TScanCodes codes;
        codes.SetText(QStringLiteral("+B -B"));
        // Filling the list raises its flag, so it is lowered here to show that the failing call
        // does not raise it again.
        codes.ClearModified();
        EXPECT_EQ(ErrorOf([&] { codes.SetText(Text(c.text)); }), Text(c.message));
        EXPECT_EQ(codes.GetText(), QStringLiteral("+B -B"));
        EXPECT_FALSE(codes.Modified());
    }
}

TEST_F(ScanCodesTest, SettingTheCurrentTextChangesNothing) {
    TMComponent owner;
    auto* codes = new TScanCodes(&owner);
    codes->SetText(QStringLiteral("+A -A"));
    EXPECT_TRUE(owner.Modified());
    owner.ClearModified();
    codes->SetText(QStringLiteral("+A -A"));
    // The list's own flag must be down too, although only the owner's ClearModified was called.
    EXPECT_FALSE(codes->Modified());
    EXPECT_FALSE(owner.Modified());
    codes->SetText(QStringLiteral("+B"));
    EXPECT_TRUE(owner.Modified());
}

TEST_F(ScanCodesTest, BytesDecodeIntoShortestTableCodesThenRaw) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // Decoding runs from the left while table codes match. In 1C 99 55 the first byte gives +A,
    // then 99 stops the matching and the rest becomes one raw element. In 99 1C nothing matches at
    // the start, so even the 1C, which alone would be +A, stays raw.
    const Case cases[] = {
        {"E0 12 E0 7C F0 1C", "+PrintScrn -A"},
        {"1C 99 55", "+A 9955"},
        {"99 1C", "991C"}, // everything from the first unknown byte on is raw
        {"E0 F0 7C E0 F0 12", "-PrintScrn"},
        {"E1 14 77 E1 F0 14 F0 77", "+Pause/Break -Pause/Break"},
        {"12 1C F0 1C F0 12", "+LShift +A -A -LShift"},
        {"E0 14", "+RCtrl"},
        {"77", "+NumLock"}, // the keypad's NumLock, not a prefix of Pause/Break
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TScanCodes codes;
        codes.AddBytes(Hex(c.bytes));
        EXPECT_EQ(codes.GetText(), Text(c.text));
        // However the bytes were split into elements, joining them again must give the input
        // unchanged.
        EXPECT_EQ(codes.GetBytes(), Hex(c.bytes));
    }
    TScanCodes codes;
    codes.AddBytes(Hex("1C 99 55"));
    ASSERT_EQ(codes.Count(), 2);
    EXPECT_EQ(codes.Items(1)->CodeType(), ctRaw);
    EXPECT_EQ(codes.Items(1)->Code(), Hex("99 55"));
}

TEST_F(ScanCodesTest, AddWordSkipsZeroBytes) {
    struct Case {
        quint16 word;
        const char* text;
    };
    // The high byte goes first and zero bytes are left out: 0xE014 gives E0 14, 0x1C00 gives just
    // 1C, and 0x0000 adds nothing.
    const Case cases[] = {
        {0x0000, ""}, {0x001C, "+A"}, {0xE014, "+RCtrl"}, {0x1C00, "+A"}, {0xF01C, "-A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        TScanCodes codes;
        codes.AddWord(c.word);
        EXPECT_EQ(codes.GetText(), Text(c.text));
    }
}

TEST_F(ScanCodesTest, LengthIsLimitedTo255Bytes) {
    const QString tooLong = QStringLiteral("Scancodes length must be less than 255 bytes");
    TScanCodes codes;
    // 254 raw bytes plus the one byte of +A make 255, which is still accepted; the next byte
    // fails, whether added raw or decoded.
    codes.AddRaw(QByteArray(254, '\x55'));
    codes.AddBytes(Hex("1C"));
    EXPECT_EQ(codes.GetBytes().size(), 255);
    EXPECT_EQ(ErrorOf([&] { codes.AddRaw(Hex("99")); }), tooLong);
    EXPECT_EQ(ErrorOf([&] { codes.AddBytes(Hex("1C")); }), tooLong);
    EXPECT_EQ(codes.Count(), 2) << "a failed append leaves no empty element behind";

    QString pairs; // 85 presses and releases of A: 3 bytes each
    for (int i = 0; i < 85; ++i)
        pairs += QStringLiteral(" +A -A");
    TScanCodes text;
    text.SetText(pairs);
    EXPECT_EQ(text.GetBytes().size(), 255);
    // 85 pairs of 3 bytes fill the 255 exactly, so one more press makes 256. The failed SetText
    // keeps the old 170 elements.
    EXPECT_EQ(ErrorOf([&] { text.SetText(pairs + QStringLiteral(" +A")); }), tooLong);
    EXPECT_EQ(text.Count(), 170);

    TScanCodes unlimited;
    // A maximum of 0 turns the limit off.
    unlimited.SetMaxLength(0);
    unlimited.AddRaw(QByteArray(300, '\x55'));
    EXPECT_EQ(unlimited.GetBytes().size(), 300);
}

TEST_F(ScanCodesTest, EmptyCodeAndInvalidKindFail) {
    TScanCodes codes;
    EXPECT_EQ(ErrorOf([&] { codes.AddRaw({}); }), QStringLiteral("Button code must have value"));
    EXPECT_TRUE(codes.IsEmpty());

    codes.AddRaw(Hex("99"));
    EXPECT_EQ(codes.GetText(), QStringLiteral("99"));
    // The setter takes a value outside the enum without complaint; the error comes only when the
    // text is built.
    codes.Items(0)->SetCodeType(static_cast<TCodeType>(3));
    EXPECT_EQ(ErrorOf([&] { (void)codes.GetText(); }), QStringLiteral("Invalid CodeType value"));
}

TEST_F(ScanCodesTest, TypeTextPressesAndReleasesEachCharacter) {
    TScanCodes codes;
    // Letter case is ignored and no Shift is added: "A" and "b" both become a plain press and
    // release.
    codes.TypeText(QStringLiteral("Ab 1["));
    EXPECT_EQ(codes.GetText(), QStringLiteral("+A -A +B -B +Space -Space +1 -1 +[ -["));

    // TypeText replaces the earlier list and is not undone on failure: A is already in when the
    // euro sign fails. SetText, in contrast, keeps the old list.
    EXPECT_EQ(ErrorOf([&] { codes.TypeText(Text("A\u20AC")); }),
              Text("Scancode \"\u20AC\" not found"));
    EXPECT_EQ(codes.GetText(), QStringLiteral("+A -A")) << "typed so far stays";
}

TEST_F(ScanCodesTest, BalanceAndDisplayText) {
    struct Case {
        const char* text;
        bool balanced;
        const char* display;
    };
    // The short form needs properly nested pairs. Keys held around others are joined with a plus,
    // keys typed in turn under a held key run together as in LShift+AB, and at the top level they
    // are separated by a space. Other sequences show their plain text, even a balanced one such as
    // +A +B -A -B.
    const Case cases[] = {
        {"+LShift +A -A -LShift", true, "LShift+A"},
        {"+LCtrl +LAlt +DELETE -DELETE -LAlt -LCtrl", true, "LCtrl+LAlt+DELETE"},
        {"+A -A +B -B", true, "A B"},
        {"+LShift +A -A +B -B -LShift", true, "LShift+AB"},
        {"+A +B -A -B", true, "+A +B -A -B"}, // released out of nesting order
        {"+A +A -A", false, "+A +A -A"},
        {"-A +A", false, "-A +A"},
        {"+A", false, "+A"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TScanCodes codes;
        codes.SetText(Text(c.text));
        EXPECT_EQ(codes.IsBalanced(), c.balanced);
        EXPECT_EQ(codes.GetDisplayText(), Text(c.display));
    }
    TScanCodes withRaw;
    withRaw.SetText(QStringLiteral("+A -A"));
    withRaw.AddRaw(Hex("99"));
    EXPECT_TRUE(withRaw.IsBalanced()) << "raw codes are ignored";
    // A raw code does not upset the balance, but it does rule out the short form.
    EXPECT_EQ(withRaw.GetDisplayText(), QStringLiteral("+A -A 99"));
}

TEST_F(ScanCodesTest, CheckMessagesNameTheElementByPath) {
    struct Case {
        const char* text;
        bool (TScanCodes::*check)(int&) const;
        std::vector<const char*> expected;
    };
    const char* unreleasedB = "Layer 1. Button (3, 2).  Scancode +B: No release scancode defined";
    const char* early =
        "Layer 1. Button (3, 2).  Scancode -A: Release scancode is before press scancode";
    // CheckReleased looks for a release after each press, so in -A +A the earlier release does not
    // count and +A is reported. CheckReleaseOrder looks only for releases that come before their
    // press, and so accepts +A +B -A. CheckSequence reports both kinds.
    const Case cases[] = {
        {"+A +B -A", &TScanCodes::CheckReleased, {unreleasedB}},
        {"+A +B -A", &TScanCodes::CheckReleaseOrder, {}},
        {"-A +A", &TScanCodes::CheckReleaseOrder, {early}},
        {"-A +A",
         &TScanCodes::CheckReleased,
         {"Layer 1. Button (3, 2).  Scancode +A: No release scancode defined"}},
        {"+A +B -A", &TScanCodes::CheckSequence, {unreleasedB}},
        {"-A +A -A", &TScanCodes::CheckSequence, {early}},
        {"+LShift +A -A -LShift", &TScanCodes::CheckSequence, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        TCaptionedTree tree;
        auto* codes = new TScanCodes(tree.key);
        codes->SetText(Text(c.text));
        // Starting from 7 shows that a check adds to the caller's counter and does not reset it.
        int counter = 7;
        EXPECT_EQ((codes->*c.check)(counter), c.expected.empty());
        EXPECT_EQ(counter, 7 + static_cast<int>(c.expected.size()));
        // Has to be an ASSERT, since the loop below uses the message index on the expected list as
        // well.
        ASSERT_EQ(messages.size(), c.expected.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].Text, Text(c.expected[i]));
            EXPECT_EQ(messages[i].LayoutID, tree.layout.ID());
            // The element reported is the key that owns the list, so the ID leads to the button
            // and not to the list.
            EXPECT_EQ(messages[i].ElementID, tree.key->ID());
        }
    }
}

TEST_F(ScanCodesTest, CheckOfAnOwnerlessListHasNoPathAndNamesItself) {
    TScanCodes codes;
    codes.SetText(QStringLiteral("+A"));
    int counter = 0;
    EXPECT_FALSE(codes.CheckSequence(counter));
    ASSERT_EQ(messages.size(), 1u);
    // With an empty path only the space before "Scancode" is left. The list stands in for the
    // missing owner as the element.
    EXPECT_EQ(messages[0].Text, QStringLiteral(" Scancode +A: No release scancode defined"));
    EXPECT_EQ(messages[0].LayoutID, 0);
    EXPECT_EQ(messages[0].ElementID, codes.ID());
}

TEST_F(ScanCodesTest, KeyListsCheckTheirOwnWay) {
    TCaptionedTree tree;
    auto* press = new TPressCodes(tree.key);
    auto* release = new TReleaseCodes(tree.key);
    auto* plain = new TScanCodes(tree.key);
    // Press lists are checked only for release order, so -B is reported and the unreleased +A is
    // not. A release list does report a press without a release, and a plain list is skipped
    // though its text breaks both rules.
    press->SetText(QStringLiteral("+A -B")); // release before press
    release->SetText(QStringLiteral("+C"));  // never released
    plain->SetText(QStringLiteral("-D +E")); // not checked
    int counter = 0;
    EXPECT_FALSE(tree.layout.Check(counter));
    EXPECT_EQ(counter, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].Text.endsWith(
        QStringLiteral("Scancode -B: Release scancode is before press scancode")));
    EXPECT_TRUE(
        messages[1].Text.endsWith(QStringLiteral("Scancode +C: No release scancode defined")));
}

TEST_F(ScanCodesTest, FindAndReplaceIgnoreCaseAndReport) {
    TCaptionedTree tree;
    auto* codes = new TScanCodes(tree.key);
    codes->SetCaption(QStringLiteral("Press scancodes"));
    codes->SetText(QStringLiteral("+LShift -LShift"));
    const QString path = QStringLiteral("Layer 1. Button (3, 2). Press scancodes");

    int count = 0;
    // An empty search text matches nothing, rather than everything.
    tree.layout.Find(QString(), count);
    tree.layout.Find(QStringLiteral("RShift"), count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(messages.empty());
    tree.layout.Find(QStringLiteral("lshift"), count);
    // The string occurs in both +LShift and -LShift, yet the list counts once and sends one
    // message.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, path + QStringLiteral(". String lshift found"));
    EXPECT_EQ(messages[0].LayoutID, tree.layout.ID());
    EXPECT_EQ(messages[0].ElementID, tree.key->ID());

    messages.clear();
    count = 0;
    tree.layout.Replace(QString(), QStringLiteral("X"), count);
    // The search ignores case and does match here, but the resulting text equals the old one, so
    // nothing is counted or reported.
    tree.layout.Replace(QStringLiteral("shift"), QStringLiteral("Shift"), count); // same text
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(messages.empty());
    tree.layout.Replace(QStringLiteral("lshift"), QStringLiteral("RShift"), count);
    EXPECT_EQ(codes->GetText(), QStringLiteral("+RShift -RShift"));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, path + QStringLiteral(". String lshift Replaced for RShift"));

    // The replacement would give "+Foo -Foo", which does not parse. The error passes up through
    // the tree, leaving text and count as they were.
    EXPECT_EQ(ErrorOf([&] {
                  tree.layout.Replace(QStringLiteral("RShift"), QStringLiteral("Foo"), count);
              }),
              QStringLiteral("Scancode \"Foo\" not found"));
    EXPECT_EQ(codes->GetText(), QStringLiteral("+RShift -RShift"));
    EXPECT_EQ(count, 1);
}

TEST_F(ScanCodesTest, AssignCopiesAndClearMarksModified) {
    TScanCodes source;
    source.SetText(QStringLiteral("+A -A"));
    source.AddRaw(Hex("99"));

    TMComponent owner;
    auto* target = new TScanCodes(&owner);
    target->SetText(QStringLiteral("+B"));
    owner.ClearModified();
    target->Assign(source);
    EXPECT_EQ(target->GetText(), QStringLiteral("+A -A 99"));
    EXPECT_EQ(target->GetBytes(), Hex("1C F0 1C 99"));
    EXPECT_TRUE(owner.Modified());

    // Appending a list to itself must copy just the three elements it had at the start, giving
    // six, and not chase its own growing end.
    target->AppendCopies(*target);
    EXPECT_EQ(target->GetText(), QStringLiteral("+A -A 99 +A -A 99"));
    target->Assign(*target);
    EXPECT_EQ(target->Count(), 6) << "assigning a list to itself keeps it";

    // Press and release share scan code 1E, and the first match, the press, is returned.
    // FindByCode compares the complete bytes of one element, so 1C F0, which runs across two
    // elements, finds nothing.
    EXPECT_EQ(target->FindByScanCode(Hex("1E")), target->Items(0));
    EXPECT_EQ(target->FindByCode(Hex("F0 1C")), target->Items(1));
    EXPECT_EQ(target->FindByCode(Hex("1C F0")), nullptr);

    owner.ClearModified();
    target->Clear();
    EXPECT_TRUE(target->IsEmpty());
    EXPECT_TRUE(owner.Modified());
}
