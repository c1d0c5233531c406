/*
 * Checks how XML key code files become TCodeTables, and what happens when such a file cannot be
 * read. Each test writes its XML into the fixture's scratch directory, loads it into the shared
 * `tables` member and then looks at the entries and the captured log lines. LoadFromFile reports a
 * failure by throwing EError, while LoadOrDefaults turns the same failure into a log line, the
 * built-in tables and a false result. The tests rely on the entry order: a key's make entry comes
 * directly before its break entry.
 */
#include "keyboards/XmlCodeTables.h"

#include "XmlFixture.h"
#include "model/CodeTable.h"
#include "support/Error.h"

namespace {

class XmlCodeTablesTest : public XmlFixture {
protected:
    // Always writes to the same file name, so a second call in one test replaces the first file.
    // An EError is not caught here and fails the test that called it.
    void Load(const QByteArray& xml) {
        TXmlCodeTables(log).LoadFromFile(Write(QStringLiteral("codes.xml"), xml), tables);
    }
    // There is no check of the indexes, so a test asserts the counts before it calls this. The
    // reference points into `tables` and must not be kept across another load.
    const TScanCode& Entry(int table, int index) const {
        return *tables.Items(table)->Codes().Items(index);
    }

    TCodeTables tables;
};

TEST_F(XmlCodeTablesTest, EveryKeyGivesAMakeAndABreakEntry) {
    Load(R"(<Keydefs><Table Name="Control scancodes">
            <Key Name="INSERT" Scancode="E0 52" Makecode="E0 70" Breakcode="E0 F0 70"/>
            </Table></Keydefs>)");
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.Items(0)->Name(), QStringLiteral("Control scancodes"));
    ASSERT_EQ(tables.Items(0)->Codes().Count(), 2);
    const TScanCode& make = Entry(0, 0);
    const TScanCode& release = Entry(0, 1);
    EXPECT_EQ(make.CodeType(), ctMake);
    EXPECT_EQ(make.Code(), QByteArray::fromHex("e070"));
    EXPECT_EQ(release.CodeType(), ctBreak);
    EXPECT_EQ(release.Code(), QByteArray::fromHex("e0f070"));
    // Both entries carry the complete set of codes of their key; they differ only in CodeType and
    // in Code, which repeats the make or the break code.
    for (const TScanCode* entry : {&make, &release}) {
        EXPECT_EQ(entry->Text(), QStringLiteral("INSERT"));
        EXPECT_EQ(entry->ScanCode(), QByteArray::fromHex("e052"));
        EXPECT_EQ(entry->MakeCode(), QByteArray::fromHex("e070"));
        EXPECT_EQ(entry->BreakCode(), QByteArray::fromHex("e0f070"));
    }
    EXPECT_EQ(lines, QStringList({QStringLiteral("[DEBUG] TXmlCodeTables.LoadFromFile"),
                                  QStringLiteral("[DEBUG] TXmlCodeTables.LoadFromFile: OK")}));
}

// Element names play no part, hexadecimal text is read in digit pairs whatever separates
// them, absent attributes read as empty, and comments are not tables or keys.
TEST_F(XmlCodeTablesTest, ReadsAnyElementNamesAndHexForms) {
    Load(R"(<?xml version="1.0" encoding="windows-1251"?>
        <anything>
          <!-- hand-written note -->
          <group Name="Forms">
            <key Name="a" Makecode="F01C"/>
            <code Name="b" Makecode="F0 1C"/>
            <x Name="c" Makecode="F0,1C"/>
            <!-- another note -->
            <y Name="d" Makecode="1 C"/>
            <z Name="e" Makecode="0x1C"/>
            <k Scancode="ab"/>
          </group>
          <table Name="Empty"/>
          <t/>
        </anything>)");
    // The comment beside the tables is not counted, while an element without name or children
    // still makes a table.
    ASSERT_EQ(tables.Count(), 3);
    EXPECT_EQ(tables.Items(1)->Name(), QStringLiteral("Empty"));
    EXPECT_EQ(tables.Items(1)->Codes().Count(), 0);
    EXPECT_EQ(tables.Items(2)->Name(), QString());

    // A digit without a partner becomes a byte of its own: "1 C" gives 01 0C, and in "0x1C" the x
    // ends the pair after the 0, which gives 00 1C.
    const struct {
        const char* name;
        const char* make;
    } forms[] = {{"a", "f01c"}, {"b", "f01c"}, {"c", "f01c"}, {"d", "010c"}, {"e", "001c"}};
    // Six keys with two entries each. The make entry of key i is at 2 * i, so the sixth key, which
    // has only a Scancode, starts at 10.
    ASSERT_EQ(tables.Items(0)->Codes().Count(), 12);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Entry(0, 2 * i).Text(), QString::fromLatin1(forms[i].name));
        EXPECT_EQ(Entry(0, 2 * i).MakeCode(), QByteArray::fromHex(forms[i].make)) << forms[i].name;
    }
    const TScanCode& bare = Entry(0, 10);
    EXPECT_EQ(bare.Text(), QString());
    EXPECT_EQ(bare.ScanCode(), QByteArray::fromHex("ab"));
    EXPECT_TRUE(bare.MakeCode().isEmpty());
    EXPECT_TRUE(bare.BreakCode().isEmpty());
}

TEST_F(XmlCodeTablesTest, RootWithoutChildrenEmptiesTheList) {
    // Filled first, so that the zero below proves the load removed the old tables.
    tables.LoadDefaults();
    Load("<Keydefs/>");
    EXPECT_EQ(tables.Count(), 0);
}

TEST_F(XmlCodeTablesTest, UnreadableFileFailsWithTheReadersMessage) {
    const QString path = Write(QStringLiteral("broken.xml"), "<Keydefs><Table></Keydefs>");
    try {
        TXmlCodeTables(log).LoadFromFile(path, tables);
        FAIL() << "no error";
    } catch (const EError& e) {
        // Only the start is compared, because the text after the line break is the XML reader's
        // own description of the fault.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("File read error %1.\r\n").arg(path)))
            << e.Message().toStdString();
    }
}

// What start-up does: a missing or broken file is logged and the built-in tables stand in,
// also for tables the broken file had already given.
TEST_F(XmlCodeTablesTest, FallsBackToTheBuiltInTables) {
    TCodeTables builtIn;
    builtIn.LoadDefaults();
    // Table A is complete and only the root is left open, so the failure comes after a table could
    // already have been taken over.
    const QString broken = Write(QStringLiteral("broken.xml"), "<Keydefs><Table Name=\"A\"/>");
    for (const QString& path : {broken, dir.filePath(QStringLiteral("missing.xml"))}) {
        // The captured lines pile up over both rounds, and each round expects exactly one error.
        lines.clear();
        // A table from before the call must not survive next to the built-in ones; the count below
        // would be one too high.
        tables.AddNamed(QStringLiteral("left over"));
        EXPECT_FALSE(TXmlCodeTables(log).LoadOrDefaults(path, tables));
        ASSERT_EQ(tables.Count(), builtIn.Count());
        EXPECT_EQ(tables.Items(0)->Name(), builtIn.Items(0)->Name());
        ASSERT_EQ(ErrorLines().size(), 1);
        EXPECT_TRUE(ErrorLines()[0].startsWith(
            QStringLiteral("[ERROR] LoadCodeTables: File read error %1.").arg(path)))
            << ErrorLines()[0].toStdString();
    }

    // True means the file itself was used. The built-in tables from the last round are replaced,
    // not added to.
    EXPECT_TRUE(TXmlCodeTables(log).LoadOrDefaults(
        Write(QStringLiteral("good.xml"), R"(<k><t Name="Own"/></k>)"), tables));
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.Items(0)->Name(), QStringLiteral("Own"));
}

} // namespace
