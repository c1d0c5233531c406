/*
 * These tests pin down the key code tables: the built-in ones, the merged table that lookups go
 * through, and the searches by name, scan code, code bytes and keyboard message. A key is stored
 * as a make entry followed by a break entry, which share a name and a scan code but differ in
 * their code bytes. TScanCodes turns text into bytes and back through the merged table, so a test
 * that installs its own table changes parsing everywhere until the default is restored.
 */
#include "model/CodeTable.h"

#include "QtPrinters.h"
#include "support/Error.h"
#include "support/HexText.h"

#include <future>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) {
    return HexToBytes(QString::fromLatin1(text));
}

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// Installs a table as the merged one for the life of a test.
class TInstalledTable {
public:
    // The table is installed by address, not copied, so it must outlive this object.
    explicit TInstalledTable(const TCodeTable& table) { InstallMergedCodeTable(&table); }
    // A null pointer brings the default merged table back, even when a test leaves its scope early
    // on a failed assertion.
    ~TInstalledTable() { InstallMergedCodeTable(nullptr); }
};

} // namespace

TEST(CodeTables, DefaultTablesInOrder) {
    struct Expected {
        const char* name;
        int keys;
        const char* first;
        const char* last;
    };
    const Expected expected[] = {
        {"English alphabetical", 26, "A", "Z"},
        {"Numbers", 10, "0", "9"},
        {"Symbols", 11, "`", "/"},
        {"Control scancodes", 40, "Backspace", "Pause/Break"},
        {"Keypad", 17, "NumLock", "<9>"},
        {"ACPI scancodes", 3, "Power", "Wake"},
        {"Multimedia", 11, "NextTrack", "MyComputer"},
        {"WWW", 7, "WWWSearch", "WWWFavorites"},
    };
    TCodeTables tables;
    // An extra table that LoadDefaults has to remove; if it only appended, the count and the order
    // below would be wrong.
    tables.AddNamed(QStringLiteral("stale"));
    tables.LoadDefaults();
    // Stops here on a mismatch, because the loop indexes `expected` by table number.
    ASSERT_EQ(tables.Count(), static_cast<int>(std::size(expected)));
    for (int t = 0; t < tables.Count(); ++t) {
        const TCodeTable& table = *tables.Items(t);
        const Expected& e = expected[t];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(table.Name(), Text(e.name));
        const TScanCodes& codes = table.Codes();
        // Each key gives two entries, so the 26 letters make 52 codes, with makes at even indexes
        // and their breaks right after them.
        ASSERT_EQ(codes.Count(), 2 * e.keys);
        EXPECT_EQ(codes.Items(0)->Text(), Text(e.first));
        EXPECT_EQ(codes.Items(codes.Count() - 1)->Text(), Text(e.last));
        for (int i = 0; i < codes.Count(); i += 2) {
            const TScanCode& make = *codes.Items(i);
            const TScanCode& release = *codes.Items(i + 1);
            EXPECT_EQ(make.CodeType(), ctMake);
            EXPECT_EQ(release.CodeType(), ctBreak);
            EXPECT_EQ(make.Text(), release.Text());
            // Code() follows the entry's kind: the make bytes for a make entry, the break bytes
            // for a break entry.
            EXPECT_EQ(make.Code(), make.MakeCode());
            EXPECT_EQ(release.Code(), release.BreakCode());
            EXPECT_EQ(make.ScanCode(), release.ScanCode());
        }
    }
    // Checks the backquote by its code point as well, independently of the character typed in the
    // table above.
    EXPECT_EQ(tables.Items(2)->Codes().Items(0)->Text(), QString(QChar(0x60)));
}

TEST(CodeTables, DefaultKeysSpotChecks) {
    struct Key {
        const char* name;
        const char* scanCode;
        const char* makeCode;
        const char* breakCode;
    };
    const Key keys[] = {
        {"A", "1E", "1C", "F0 1C"},
        {"`", "29", "0E", "F0 0E"},
        {"F7", "41", "83", "F0 83"},
        {"RCtrl", "E0 1D", "E0 14", "E0 F0 14"},
        {"PrintScrn", "E0 37", "E0 12 E0 7C", "E0 F0 7C E0 F0 12"},
        {"Pause/Break", "45", "E1 14 77", "E1 F0 14 F0 77"},
        {"NumLock", "E0 45", "77", "F0 77"},
        {"<Enter>", "E0 1C", "E0 5A", "E0 F0 5A"},
        {"E-Mail", "E0 6C", "E0 48", "E0 F0 48"},
        {"WWWFavorites", "E0 66", "E0 18", "E0 F0 18"},
    };
    const TCodeTable& merged = MergedCodeTable();
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        // FindByName returns a reference and throws for an unknown name, so no null check is
        // needed.
        const TScanCode& make = merged.FindByName(Text(key.name), ctMake);
        EXPECT_EQ(make.ScanCode(), Hex(key.scanCode));
        EXPECT_EQ(make.Code(), Hex(key.makeCode));
        EXPECT_EQ(merged.FindByName(Text(key.name), ctBreak).Code(), Hex(key.breakCode));
    }
    EXPECT_EQ(merged.MaxCodeLength(), 6) << "PrintScrn's break code is the longest";
}

TEST(CodeTable, FindByNameIgnoresCaseAndNamesWhatIsMissing) {
    const TCodeTable& merged = MergedCodeTable();
    EXPECT_EQ(merged.FindByName(QStringLiteral("SPACE"), ctMake).Text(), QStringLiteral("Space"));
    EXPECT_EQ(merged.FindByName(QStringLiteral("pagedown"), ctBreak).CodeType(), ctBreak);
    // Caught by hand because the text matters too: it has to quote the name as it was asked for.
    try {
        merged.FindByName(QStringLiteral("Foo"), ctMake);
        FAIL() << "no error";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Scancode \"Foo\" not found"));
    }
    // The name exists, but only as make and break entries; the kind has to match as well.
    EXPECT_THROW(merged.FindByName(QStringLiteral("A"), ctRaw), EError);
}

TEST(CodeTable, FindByScanCodeMatchesIdentityAndKind) {
    const TCodeTable& merged = MergedCodeTable();
    // 45 alone is Pause/Break and E0 45 is NumLock: the prefix is part of the identity, and
    // ignoring it would mix up the two keys.
    EXPECT_EQ(merged.FindByScanCode(Hex("E0 45"), ctMake)->Text(), QStringLiteral("NumLock"));
    EXPECT_EQ(merged.FindByScanCode(Hex("45"), ctBreak)->Text(), QStringLiteral("Pause/Break"));
    EXPECT_EQ(merged.FindByScanCode(Hex("45"), ctBreak)->Code(), Hex("E1 F0 14 F0 77"));
    EXPECT_EQ(merged.FindByScanCode(Hex("1E"), ctRaw), nullptr);
    EXPECT_EQ(merged.FindByScanCode(Hex("E0 1E"), ctMake), nullptr);
}

TEST(CodeTable, MergeKeepsTableOrderAndDuplicates) {
    TCodeTables tables;
    TCodeTable* first = tables.AddNamed(QStringLiteral("first"));
    first->AddEntry(QStringLiteral("K"), Hex("70"), Hex("99"), Hex("F0 99"));
    TCodeTable* second = tables.Add();
    // The name repeats the first table's K in another case, and L below repeats its code 99, so
    // both kinds of lookup have a duplicate to settle.
    second->AddEntry(QStringLiteral("k"), Hex("71"), Hex("98"), Hex("E0 F0 F0 98"));
    second->AddEntry(QStringLiteral("L"), Hex("72"), Hex("99"), Hex("F0 99"));

    TCodeTable merged;
    merged.AddEntry(QStringLiteral("stale"), Hex("73"), Hex("97"), Hex("F0 97"));
    merged.Merge(tables);
    // Three keys with two entries each. Duplicates are kept, and the stale entry is gone because
    // Merge replaces the old content.
    ASSERT_EQ(merged.Codes().Count(), 6);
    // The longest code is E0 F0 F0 98, four bytes; the other codes have one or two.
    EXPECT_EQ(merged.MaxCodeLength(), 4);
    // Both tables have this name, and the earlier table wins, so the scan code is 70 and not 71.
    EXPECT_EQ(merged.FindByName(QStringLiteral("k"), ctBreak).ScanCode(), Hex("70"));
    EXPECT_EQ(merged.FindByCode(Hex("99"))->Text(), QStringLiteral("K")) << "first entry wins";
    EXPECT_EQ(merged.FindByCode(Hex("97")), nullptr);

    // Merging no tables must also reset the longest length, not just the entries.
    merged.Merge(TCodeTables());
    EXPECT_EQ(merged.Codes().Count(), 0);
    EXPECT_EQ(merged.MaxCodeLength(), 0);
}

TEST(CodeTable, LookupsUseTheInstalledTable) {
    TCodeTable table;
    table.AddEntry(QStringLiteral("Beep"), Hex("70"), Hex("99 01"), Hex("99 F0 01"));
    {
        TInstalledTable installed(table);
        EXPECT_EQ(&MergedCodeTable(), &table);
        TScanCodes codes;
        codes.SetText(QStringLiteral("+beep"));
        // The first three bytes are Beep's break code. 1C is A in the default table but unknown to
        // this one, so it stays a plain hexadecimal byte in the text.
        codes.AddBytes(Hex("99 F0 01 1C"));
        EXPECT_EQ(codes.GetText(), QStringLiteral("+Beep -Beep 1C"));
        // A name known only to the default table fails: the installed table replaces it and does
        // not extend it.
        EXPECT_THROW(codes.SetText(QStringLiteral("+A")), EError);
    }
    TScanCodes codes;
    codes.SetText(QStringLiteral("+A"));
    EXPECT_EQ(codes.GetBytes(), Hex("1C"));
}

TEST(CodeTable, FindByMessageFollowsFlags) {
    constexpr quint32 keyDown = 0x100, keyUp = 0x101, sysKeyDown = 0x104, sysKeyUp = 0x105;
    // Bits of the parameter of a Windows keyboard message: the repeat count in the low 16 bits,
    // the scan code in bits 16 to 23, the extended key flag in bit 24 and the previous key state
    // in bit 30. A pressed once is 0x001E0001.
    constexpr quint32 once = 1, extended = 1u << 24, previousDown = 1u << 30;
    constexpr quint32 keyA = 0x1E << 16, keyAlt = 0x38 << 16;
    struct Case {
        quint32 message;
        quint32 param;
        int flags;
        const char* text; // nullptr: no entry
        TCodeType kind;
    };
    // A key-down with the previous state set is an auto-repeat and is found only with
    // kmAutoRepeat; on a key-up that bit changes nothing. A repeat count other than 1 finds
    // nothing whatever the flags, and neither does a message that is not a key-down or key-up. The
    // extended bit turns scan code 38 from LAlt into RAlt.
    const Case cases[] = {
        {keyUp, keyA | once, kmKeyUp, "A", ctBreak},
        {keyUp, keyA | once, kmKeyDown, nullptr, ctBreak},
        {keyDown, keyA | once, kmKeyDown, "A", ctMake},
        {keyDown, keyA | once, kmKeyUp, nullptr, ctMake},
        {keyDown, keyA | once | previousDown, kmKeyDown, nullptr, ctMake},
        {keyDown, keyA | once | previousDown, kmKeyDown | kmAutoRepeat, "A", ctMake},
        {keyUp, keyA | once | previousDown, kmKeyUp, "A", ctBreak},
        {keyDown, keyA | 2, 7, nullptr, ctMake},
        {keyDown, keyA, 7, nullptr, ctMake},
        {sysKeyDown, keyAlt | once, kmKeyDown, "LAlt", ctMake},
        {sysKeyUp, keyAlt | extended | once, kmKeyUp, "RAlt", ctBreak},
        {0x102, keyA | once, 7, nullptr, ctMake},
        {keyDown, (0x7Fu << 16) | extended | once, kmKeyDown, "E07F", ctMake},
    };
    const TCodeTable& merged = MergedCodeTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.message << ' ' << c.param << ' ' << c.flags);
        const TScanCode* entry = merged.FindByMessage({c.message, c.param}, c.flags);
        if (!c.text) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Text(), Text(c.text));
        EXPECT_EQ(entry->CodeType(), c.kind);
    }
    // A scan code in no table still gives an entry, named after its own hexadecimal digits: 7F
    // here, and E07F for the extended key in the cases above.
    const TScanCode* unknown = merged.FindByMessage({keyUp, (0x7Fu << 16) | once}, kmKeyUp);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->ScanCode(), Hex("7F"));
    EXPECT_EQ(unknown->CodeType(), ctBreak);
    EXPECT_EQ(unknown->Text(), QStringLiteral("7F"));
}

// The worker thread decodes layouts while the GUI thread parses key texts.
TEST(CodeTable, MergedTableServesThreadsAtOnce) {
    const auto work = [] {
        for (int i = 0; i < 200; ++i) {
            TScanCodes codes;
            codes.SetText(QStringLiteral("+LShift +A -A -LShift +PrintScrn"));
            TScanCodes decoded;
            decoded.AddBytes(codes.GetBytes());
            // Going from text to bytes and back uses the merged table in both directions, so a
            // race in either would show up as a different text.
            if (decoded.GetText() != codes.GetText())
                return false;
        }
        return true;
    };
    // The async policy forces a second thread; the default policy may put the work off until
    // get(), and the two runs would then never overlap.
    auto worker = std::async(std::launch::async, work);
    const bool here = work();
    EXPECT_TRUE(here);
    EXPECT_TRUE(worker.get());
}
