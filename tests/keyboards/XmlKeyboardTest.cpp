/*
 * Checks how keyboard definition files are read, one at a time and as a whole directory. LoadFile
 * and LoadDirectory run the loader on files in the scratch directory and turn an EError into its
 * message, so a test compares one string: empty for success, otherwise the exact complaint. A
 * single file fails by throwing and leaves the keyboard partly filled; a directory load logs such
 * a failure, skips the file and throws only when the directory is missing or yields no keyboard.
 * The tests share one `keyboard`, which keeps its content between loads, so loops over several
 * cases have to reset it themselves.
 */
#include "keyboards/XmlKeyboard.h"

#include "XmlFixture.h"
#include "model/Keyboards.h"
#include "support/Error.h"

namespace {

// Other tests make variants by replacing exact text such as ID="7" or Width="2", so the spelling
// of these attributes must stay. ModelID="70" is not hit by the first, because the closing quote
// is part of the searched text.
const QByteArray GoodFile = R"(<?xml version="1.0" encoding="windows-1251"?>
<Keyboard ID="7" ModelID="70" Name="Good" GroupName="Test" Height="1" Width="2" Layers="1">
<Key Top="1" Left="1" LogicalNumber="1"/>
<Key Top="1" Left="2" LogicalNumber="2"/>
</Keyboard>
)";

// Root attributes come first and children second, both pasted in unchecked, so a test can build
// malformed values as easily as good ones.
QByteArray Definition(const QByteArray& rootAttributes, const QByteArray& children) {
    return "<keyboard " + rootAttributes + ">" + children + "</keyboard>";
}

// Holds no optional attribute such as KeyPos or HasReader, so a test can append its own without
// repeating one, which would make the XML invalid. Appended text has to start with a space.
const QByteArray AllRequired =
    R"(ID="3" ModelID="30" Name="Model" GroupName="Group" Height="8" Width="15" Layers="4")";
const QByteArray OneKey = R"(<Key Top="1" Left="1" LogicalNumber="1"/>)";

class XmlKeyboardTest : public XmlFixture {
protected:
    // Loads one definition file into `keyboard`; returns the error message, if any.
    QString LoadFile(const QByteArray& content) {
        // Nothing is cleared before the load, and the file name is the same each time, so messages
        // that quote the path can be predicted as one.xml in `dir`.
        try {
            TXmlKeyboard(log).LoadKeyboardFromFile(Write(QStringLiteral("one.xml"), content),
                                                   keyboard);
        } catch (const EError& e) {
            return e.Message();
        }
        return {};
    }
    QString LoadDirectory(const QString& path) {
        try {
            TXmlKeyboard(log).LoadFromDirectory(path, keyboards);
        } catch (const EError& e) {
            return e.Message();
        }
        return {};
    }

    TKeyboard keyboard;
    TKeyboards keyboards;
};

// The element Other between the keys is passed over and KEY in capitals is accepted, so two keys
// remain, in the order of the file.
TEST_F(XmlKeyboardTest, ReadsEveryAttributeAndKey) {
    ASSERT_EQ(
        LoadFile(Definition(AllRequired + R"( HasLeds="0" KeyPos="6" HasReader="1" )"
                                          R"(Track1="1" Track2="1" Track3="0" InterfaceType="USB")",
                            R"(<Key Top="2" Left="3" LogicalNumber="17"/><Other/>)"
                            R"(<KEY Top="8" Left="15" LogicalNumber="120"/>)")),
        QString());
    EXPECT_EQ(keyboard.ID(), 3);
    EXPECT_EQ(keyboard.ModelID(), 30);
    EXPECT_EQ(keyboard.Name(), QStringLiteral("Model"));
    EXPECT_EQ(keyboard.GroupName(), QStringLiteral("Group"));
    EXPECT_EQ(keyboard.Height(), 8);
    EXPECT_EQ(keyboard.Width(), 15);
    EXPECT_EQ(keyboard.Layers(), 4);
    EXPECT_FALSE(keyboard.HasLeds());
    EXPECT_EQ(keyboard.KeyPos(), 6);
    EXPECT_TRUE(keyboard.HasReader());
    EXPECT_TRUE(keyboard.Track1());
    EXPECT_TRUE(keyboard.Track2());
    EXPECT_FALSE(keyboard.Track3());
    EXPECT_EQ(keyboard.InterfaceType(), QStringLiteral("USB"));
    ASSERT_EQ(keyboard.KeyDefs().Count(), 2);
    EXPECT_EQ(keyboard.KeyDefs().Items(0)->Top(), 2);
    EXPECT_EQ(keyboard.KeyDefs().Items(0)->Left(), 3);
    EXPECT_EQ(keyboard.KeyDefs().Items(0)->LogicalNumber(), 17);
    EXPECT_EQ(keyboard.KeyDefs().Items(1)->LogicalNumber(), 120);
}

// Optional attributes that are absent or empty keep the defaults; flags keep the low
// byte of their number; ranges are left to binding a layout.
TEST_F(XmlKeyboardTest, OptionalAttributesAndFlags) {
    ASSERT_EQ(LoadFile("<KEYBOARD " + AllRequired + R"( HasLeds="" HasReader="0" Track1="256" )" +
                       R"(Track2="2" Track3="-1" InterfaceType="">)" + OneKey + "</KEYBOARD>"),
              QString());
    // The empty attribute counts as absent and leaves the default, which is on. Only a number
    // turns it off.
    EXPECT_TRUE(keyboard.HasLeds());
    EXPECT_EQ(keyboard.KeyPos(), 0);
    EXPECT_FALSE(keyboard.HasReader());
    // 256 is 0x100, whose low byte is 0, so the flag is off. 2 has a low byte of 2 and -1 one of
    // 255, so both flags below are on.
    EXPECT_FALSE(keyboard.Track1());
    EXPECT_TRUE(keyboard.Track2());
    EXPECT_TRUE(keyboard.Track3());
    EXPECT_EQ(keyboard.InterfaceType(), QString());
}

// Values no keyboard can have are refused with the file and the attribute: a grid of 100000
// columns would be drawn and printed cell by cell.
TEST_F(XmlKeyboardTest, RefusesWhatNoKeyboardCanHave) {
    // LoadFile writes to this same path, which the refusal quotes in full.
    const QString file = dir.filePath(QStringLiteral("one.xml"));
    const auto refused = [&](const QString& what) {
        return QStringLiteral("Keyboard definition \"%1\" is not valid: %2").arg(file, what);
    };
    // Leaves Height and Width to each case, since giving an attribute twice would be an XML error
    // instead of a refusal.
    const QByteArray grid = R"(ID="3" ModelID="30" Layers="4" )";
    // One key more than allowed, spread over a 16 by 16 grid: n = 0 lands on row 1, column 1 and n
    // = 255 on row 16, column 16. No position repeats or lies outside, so the refusal must come
    // from the number of keys.
    QByteArray tooManyKeys;
    for (int n = 0; n < 256; ++n)
        tooManyKeys += QStringLiteral(R"(<Key Top="%1" Left="%2" LogicalNumber="1"/>)")
                           .arg(n / 16 + 1)
                           .arg(n % 16 + 1)
                           .toUtf8();
    // Where two values are bad, as in the first case, the message names Height, so it is checked
    // before Width. Keys are numbered from 1 in the order of the file. Their position is held
    // against the size given in the same file, not a fixed limit: column 16 is refused because
    // this keyboard is 15 wide.
    const struct {
        QByteArray content;
        QString what;
    } cases[] = {
        {Definition(grid + R"(Height="100000" Width="100000")", OneKey),
         QStringLiteral("\"Height\" is 100000, a keyboard has 1 to 255")},
        {Definition(grid + R"(Height="8" Width="0")", OneKey),
         QStringLiteral("\"Width\" is 0, a keyboard has 1 to 255")},
        {Definition(R"(ID="3" ModelID="30" Height="8" Width="8" Layers="0")", OneKey),
         QStringLiteral("\"Layers\" is 0, a keyboard has 1 to 4")},
        {Definition(R"(ID="3" ModelID="30" Height="8" Width="8" Layers="5")", OneKey),
         QStringLiteral("\"Layers\" is 5, a keyboard has 1 to 4")},
        {Definition(AllRequired + R"( KeyPos="9")", OneKey),
         QStringLiteral("\"KeyPos\" is 9, a keyboard has 0 to 8")},
        {Definition(AllRequired + R"( KeyPos="-1")", OneKey),
         QStringLiteral("\"KeyPos\" is -1, a keyboard has 0 to 8")},
        {Definition(AllRequired, OneKey + R"(<Key Top="1" Left="16" LogicalNumber="2"/>)"),
         QStringLiteral("key 2: \"Left\" is 16, a keyboard has 1 to 15")},
        {Definition(AllRequired, R"(<Key Top="0" Left="1" LogicalNumber="1"/>)"),
         QStringLiteral("key 1: \"Top\" is 0, a keyboard has 1 to 8")},
        {Definition(AllRequired, R"(<Key Top="1" Left="1" LogicalNumber="256"/>)"),
         QStringLiteral("key 1: \"LogicalNumber\" is 256, a keyboard has 1 to 255")},
        {Definition(AllRequired, OneKey + R"(<Key Top="1" Left="1" LogicalNumber="2"/>)"),
         QStringLiteral("key 2: \"Left\" 1 and \"Top\" 1 name a position that another key "
                        "already has")},
        {Definition(grid + R"(Height="16" Width="16")", tooManyKeys),
         QStringLiteral("256 \"Key\" elements, a keyboard has at most 255 keys")},
    };
    for (const auto& c : cases) {
        // Every case loads into the same keyboard, so keys of an earlier case are removed to keep
        // them from affecting the next one.
        keyboard.KeyDefs().Clear();
        keyboard.SetKeyPos(0); // optional: kept from the case before when absent
        EXPECT_EQ(LoadFile(c.content), refused(c.what)) << c.content.left(120).toStdString();
    }

    // The largest values still load.
    keyboard.KeyDefs().Clear();
    // One key in a grid of 255 * 255 = 65025 cells is enough: the loader does not ask for every
    // cell to be filled.
    EXPECT_EQ(LoadFile(Definition(grid + R"(Height="255" Width="255" KeyPos="8")",
                                  R"(<Key Top="255" Left="255" LogicalNumber="255"/>)")),
              QString());
}

// Structural faults and unreadable numbers give short messages without the file name, unlike the
// range refusals. A missing required number reads as empty text, hence the quotes with nothing
// between them, here for Width and for a key's Left. Hexadecimal notation is not accepted, and
// 99999999999 is more than a 32-bit integer can hold, so it counts as unreadable rather than out
// of range.
TEST_F(XmlKeyboardTest, FailuresOfOneFile) {
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {"<Layout " + AllRequired + ">" + OneKey + "</Layout>",
         QStringLiteral("Invalid root name")},
        {Definition(AllRequired, {}), QStringLiteral("Key defs not found")},
        {Definition(R"(ID="3" ModelID="30" Height="8" Layers="4")", OneKey),
         QStringLiteral("'' is not a valid integer value")},
        {Definition(R"(ID="0x10" ModelID="1" Height="8" Width="8" Layers="4")", OneKey),
         QStringLiteral("'0x10' is not a valid integer value")},
        {Definition(AllRequired + R"( KeyPos="four")", OneKey),
         QStringLiteral("'four' is not a valid integer value")},
        {Definition(AllRequired + R"( HasReader="yes")", OneKey),
         QStringLiteral("'yes' is not a valid integer value")},
        {Definition(AllRequired, R"(<Key Top="1" LogicalNumber="1"/>)"),
         QStringLiteral("'' is not a valid integer value")},
        {Definition(AllRequired, R"(<Key Top="1" Left="1" LogicalNumber="99999999999"/>)"),
         QStringLiteral("'99999999999' is not a valid integer value")},
    };
    for (const auto& c : cases) {
        keyboard.KeyDefs().Clear();
        EXPECT_EQ(LoadFile(c.content), c.message) << c.content.toStdString();
    }

    const QString notXml = LoadFile("<keyboard ID=\"1\"");
    EXPECT_TRUE(notXml.startsWith(
        QStringLiteral("File read error %1.\r\n").arg(dir.filePath(QStringLiteral("one.xml")))))
        << notXml.toStdString();
}

// The file lacks Width, and the attributes are taken in a fixed order, so the failure at Width
// divides them: those read earlier hold the file's values and the later ones stay at their
// defaults. A caller that catches the error must not use the keyboard as if it were complete.
TEST_F(XmlKeyboardTest, FailedFileKeepsWhatWasReadBeforeTheFailure) {
    EXPECT_EQ(LoadFile(Definition(R"(ID="3" ModelID="30" Name="N" GroupName="G" Height="8" )"
                                  R"(Layers="4" KeyPos="6")",
                                  OneKey)),
              QStringLiteral("'' is not a valid integer value"));
    EXPECT_EQ(keyboard.ID(), 3);
    EXPECT_EQ(keyboard.ModelID(), 30);
    EXPECT_EQ(keyboard.Name(), QStringLiteral("N"));
    EXPECT_EQ(keyboard.GroupName(), QStringLiteral("G"));
    EXPECT_EQ(keyboard.Height(), 8);
    EXPECT_EQ(keyboard.Width(), 0);
    // The file says Layers="4" and KeyPos="6", but the load stopped before reaching either.
    EXPECT_EQ(keyboard.Layers(), 0);
    EXPECT_EQ(keyboard.KeyPos(), 0);
    EXPECT_TRUE(keyboard.HasLeds());
}

// Groups (or params) directly under Params carry a name only; below them every element is
// a parameter with a name and a value, to any depth. Several Params elements add up.
TEST_F(XmlKeyboardTest, ReadsTheParameterTree) {
    ASSERT_EQ(LoadFile(Definition(AllRequired, OneKey + R"(
        <Params>
          <Group Name="Reader" Value="dropped">
            <Param Name="Tracks" Value="1, 2"/>
            <Item Name="not a param" Value="x"/>
            <PARAM Name="Lock" Value="4">
              <Position Name="0" Value="L"><!-- note --><Deeper Name="a" Value="b"/></Position>
            </PARAM>
          </Group>
          <!-- comment -->
          <Param Name="Direct" Value="dropped too"/>
          <Other Name="ignored"/>
        </Params>
        <Params><group Name="Second"/></Params>)")),
              QString());
    const TKeyboardParams& params = keyboard.Params();
    // Reader and Direct from the first Params element and Second from the other; the element Other
    // is skipped at this level.
    ASSERT_EQ(params.Count(), 3);
    const TKeyboardParam& reader = *params.Items(0);
    EXPECT_EQ(reader.Name(), QStringLiteral("Reader"));
    // The file gives this group a Value, which is not kept.
    EXPECT_EQ(reader.Value(), QString());
    // Directly inside a group only Param elements count, in any letter case: Tracks and Lock are
    // taken, Item is not.
    ASSERT_EQ(reader.Params().Count(), 2);
    EXPECT_EQ(reader.Params().Items(0)->Name(), QStringLiteral("Tracks"));
    EXPECT_EQ(reader.Params().Items(0)->Value(), QStringLiteral("1, 2"));
    EXPECT_FALSE(reader.Params().Items(0)->IsGroup());
    const TKeyboardParam& lock = *reader.Params().Items(1);
    EXPECT_EQ(lock.Value(), QStringLiteral("4"));
    // Inside a parameter the element name no longer matters, so Position and Deeper are both read
    // as parameters, while the XML comment adds nothing.
    ASSERT_EQ(lock.Params().Count(), 1);
    const TKeyboardParam& position = *lock.Params().Items(0);
    EXPECT_EQ(position.Name(), QStringLiteral("0"));
    EXPECT_EQ(position.Value(), QStringLiteral("L"));
    ASSERT_EQ(position.Params().Count(), 1);
    EXPECT_EQ(position.Params().Items(0)->Value(), QStringLiteral("b"));

    EXPECT_EQ(params.Items(1)->Name(), QStringLiteral("Direct"));
    // A Param directly under Params is treated like a group, so its Value is lost as well.
    EXPECT_EQ(params.Items(1)->Value(), QString());
    EXPECT_EQ(params.Items(2)->Name(), QStringLiteral("Second"));
}

// A broken file is logged and left out; the good ones load. Only plain "*.xml" files count.
TEST_F(XmlKeyboardTest, DirectoryLoadSkipsBrokenFiles) {
    Write(QStringLiteral("good.xml"), GoodFile);
    Write(QStringLiteral("broken.xml"), "<keyboard ID=");
    Write(QStringLiteral("wrong.xml"), "<Layout/>");
    Write(QStringLiteral("huge.xml"), QByteArray(GoodFile)
                                          .replace("ID=\"7\"", "ID=\"9\"")
                                          .replace("Width=\"2\"", "Width=\"100000\""));
    // Hidden, and with the extension in capitals, yet it is expected to load: neither keeps a file
    // out.
    Write(QStringLiteral(".hidden.XML"), QByteArray(GoodFile).replace("ID=\"7\"", "ID=\"8\""));
    Write(QStringLiteral("notes.txt"), GoodFile);
    // A directory whose name fits the pattern must not be opened as a file; it would add a fourth
    // error line below.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xml")));
    // An entry from before the load, used to show that a directory load replaces the list.
    keyboards.Add()->SetID(99);

    ASSERT_EQ(LoadDirectory(dir.path()), QString());
    // The two are good.xml and the hidden copy with ID 8.
    ASSERT_EQ(keyboards.Count(), 2);
    EXPECT_EQ(keyboards.FindByID(99), nullptr);
    ASSERT_NE(keyboards.FindByID(7), nullptr);
    EXPECT_EQ(keyboards.FindByID(7)->KeyDefs().Count(), 2);
    EXPECT_NE(keyboards.FindByID(8), nullptr);

    const QStringList errors = ErrorLines();
    EXPECT_EQ(keyboards.FindByID(9), nullptr);
    // One line each for broken.xml, wrong.xml and huge.xml; the text file and the folder leave no
    // trace.
    ASSERT_EQ(errors.size(), 3) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.contains(
        QStringLiteral("[ERROR] LoadKeyboardFromFile: Keyboard definition \"%1\" is not valid: "
                       "\"Width\" is 100000, a keyboard has 1 to 255")
            .arg(dir.filePath(QStringLiteral("huge.xml")))));
    EXPECT_TRUE(errors.contains(QStringLiteral("[ERROR] LoadKeyboardFromFile: Invalid root name")));
    // The reader's own text follows the file name, so the line is matched by the part that is
    // known and the matches are counted.
    EXPECT_EQ(errors
                  .filter(QStringLiteral("[ERROR] LoadKeyboardFromFile: File read error %1.")
                              .arg(dir.filePath(QStringLiteral("broken.xml"))))
                  .size(),
              1);
}

// The order of steps in the loader shows here: a missing directory is reported before the list is
// touched, whereas an existing directory without usable files has already emptied the list when
// the error is thrown. A caller keeps its old keyboards only in the first case.
TEST_F(XmlKeyboardTest, DirectoryFailures) {
    keyboards.Add()->SetID(1);
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(LoadDirectory(missing),
              QStringLiteral("Keyboard defs load failed.\r\nDirectory does not exist \"%1\"")
                  .arg(missing));
    EXPECT_EQ(keyboards.Count(), 1); // untouched

    Write(QStringLiteral("readme.txt"), GoodFile);
    EXPECT_EQ(LoadDirectory(dir.path()),
              QStringLiteral("Keyboards defs not found in directory %1").arg(dir.path()));
    EXPECT_EQ(keyboards.Count(), 0);

    // Files that all fail give no definition either.
    Write(QStringLiteral("broken.xml"), "not xml");
    EXPECT_EQ(LoadDirectory(dir.path()),
              QStringLiteral("Keyboards defs not found in directory %1").arg(dir.path()));
    // The log is not cleared in this test, so the single line also shows that the earlier
    // directory failures were only thrown, not logged, and that the text file was never tried.
    EXPECT_EQ(ErrorLines().size(), 1);
}

// Both files stay in the list, and only the lookup prefers one. The result is compared with
// Items(0) instead of a name, so the test does not depend on which file the directory load reads
// first.
TEST_F(XmlKeyboardTest, DuplicateIDsLookUpTheFirstListed) {
    Write(QStringLiteral("a.xml"), GoodFile);
    Write(QStringLiteral("b.xml"), QByteArray(GoodFile).replace("Name=\"Good\"", "Name=\"Twin\""));
    ASSERT_EQ(LoadDirectory(dir.path()), QString());
    ASSERT_EQ(keyboards.Count(), 2);
    EXPECT_EQ(keyboards.FindByID(7), keyboards.Items(0));
}

} // namespace
