// Damaged, hostile and impossible layout files: each gives its error, none crashes, and a
// save that fails leaves the file on disk as it was.
#include "XmlLayoutFixture.h"

namespace {

// Wraps a body in a root and a Parameters element. The default names model 4, which the fixture
// loads, so a case fails on its body alone. Passing other parameters replaces the default
// entirely: the STop case has no KeyboardID.
QByteArray Layout(const QByteArray& body, const QByteArray& parameters = "KeyboardID=\"4\"") {
    return "<Layout Vesion=\"020A\"><Parameters " + parameters + "/>" + body + "</Layout>";
}

QByteArray InLayer(const QByteArray& layerBody) {
    return Layout("<Layers><Layer>" + layerBody + "</Layer></Layers>");
}

// The attributes go in as they are, so a case can damage or omit any of them. Columns and rows
// count from 0 in the file, unlike KeyByPos in the model, where they start at 1.
QByteArray KeyWith(const QByteArray& attributes, const QByteArray& children = {}) {
    return InLayer("<Keys><Key " + attributes + ">" + children + "</Key></Keys>");
}

QByteArray Repeat(const QByteArray& item, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += item;
    return out;
}

} // namespace

TEST_F(XmlLayoutTest, BadDocumentsGiveTheirErrors) {
    const QByteArray position = "<Position/>";
    // Used twice in one RegKeys list: the second copy clashes with the first, and the message
    // repeats its number.
    const QByteArray key = "<IButtonKey><Number>01A2</Number></IButtonKey>";
    // The tags balance, so depth is the only thing wrong. The text takes 300,000 + 400,000 bytes,
    // far below the 32 MB limit, so the size check cannot be what rejects it.
    const QByteArray deep = Repeat("<a>", 100000) + Repeat("</a>", 100000);
    // Limits are tested one step beyond: 257 notes for a maximum of 256, nine positions for eight,
    // 33 MB for 32. The column 2147483647 is a proper 32-bit integer, yet it gets the same message
    // as malformed text.
    const struct {
        const char* name;
        QByteArray document;
        QString message;
    } cases[] = {
        {"not XML", "layout", QStringLiteral("Xml document read error\r\n")},
        {"unclosed element", "<Layout><Parameters>", QStringLiteral("Xml document read error\r\n")},
        {"wrong root, no parameters", "<Keyboard ID=\"4\"/>",
         QStringLiteral("Invalid file format")},
        {"unknown model", Layout({}, "KeyboardID=\"99\""),
         QStringLiteral("Keyboard description not found, ID=\"99\"")},
        {"malformed model", Layout({}, "KeyboardID=\"4a\""),
         QStringLiteral("'4a' is not a valid integer value")},
        {"malformed selection", Layout({}, "STop=\"1.5\""),
         QStringLiteral("'1.5' is not a valid integer value")},
        {"malformed column", KeyWith("Column=\"one\" Row=\"0\""),
         QStringLiteral("'one' is not a valid integer value")},
        {"missing row", KeyWith("Column=\"0\""), QStringLiteral("'' is not a valid integer value")},
        {"column beyond any index", KeyWith("Column=\"2147483647\" Row=\"0\""),
         QStringLiteral("'2147483647' is not a valid integer value")},
        {"malformed key type", KeyWith("Column=\"0\" Row=\"0\" KeyType=\"macro\""),
         QStringLiteral("'macro' is not a valid integer value")},
        {"malformed duration",
         KeyWith("Column=\"0\" Row=\"0\"", "<Notes><Note Note=\"1\" Duration=\"long\"/></Notes>"),
         QStringLiteral("'long' is not a valid integer value")},
        {"malformed colour",
         KeyWith("Column=\"0\" Row=\"0\"", "<Picture BackgroundColor=\"white\"/>"),
         QStringLiteral("'white' is not a valid integer value")},
        {"malformed group", Layout("<Groups><Group Top=\"top\"/></Groups>"),
         QStringLiteral("'top' is not a valid integer value")},
        {"unknown key name",
         KeyWith("Column=\"0\" Row=\"0\" KeyType=\"1\"", "<PressCodes ScanCodes=\"+A +Nope\"/>"),
         QStringLiteral("Scancode \"Nope\" not found")},
        {"code without press or release",
         KeyWith("Column=\"0\" Row=\"0\" KeyType=\"1\"", "<PressCodes ScanCodes=\"A\"/>"),
         QStringLiteral("Invalid code, \"A\"")},
        {"too many notes",
         KeyWith("Column=\"0\" Row=\"0\"", "<Notes>" + Repeat("<Note/>", 257) + "</Notes>"),
         QStringLiteral("Maximum notes count is 256")},
        {"ninth key lock position", InLayer("<KeyLock>" + Repeat(position, 9) + "</KeyLock>"),
         QStringLiteral("Maximum keylock position number is 8")},
        {"duplicate iButton numbers",
         InLayer("<IButton><RegKeys>" + key + key + "</RegKeys></IButton>"),
         QStringLiteral("IButton key with code 01A2 already exists!")},
        {"damaged picture data",
         KeyWith("Column=\"0\" Row=\"0\"", "<Picture><Data>54504630FF</Data></Picture>"),
         QStringLiteral("Stream read error")},
        {"deeply nested", Layout(deep), QStringLiteral("Xml document read error\r\n")},
        {"larger than any layout", Layout(QByteArray(33 * 1024 * 1024, ' ')),
         QStringLiteral("Xml document read error\r\nThe document is larger than 32 MB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh layout, so what a failed load leaves behind cannot affect the
        // next one.
        TKBLayout& layout = NewLayout(4);
        const QString message = LoadError(layout, c.document);
        // Only the beginning is compared, because XML read errors go on with details after the
        // line break. If a document loads without an error, LoadError returns an empty string and
        // the check fails, since no expected message is empty.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
    }
}

TEST_F(XmlLayoutTest, EmptyInputIsAnError) {
    TKBLayout& layout = NewLayout(4);
    // Empty text and an empty file take different paths: the text gives this message, while the
    // file below gives an XML read error.
    EXPECT_EQ(LoadError(layout, {}), QStringLiteral("Invalid file format"));
    // An empty file is not the document the format read before.
    format->LoadFromFile(layout, Fixture(QStringLiteral("russian.xml")));
    const QString empty = Path(QStringLiteral("empty.xml"));
    WriteFile(empty, {});
    // Model 2 is bound before the load, so the checks at the end can show that the failure left
    // the model in place and recorded no file name.
    TKBLayout& other = NewLayout(2);
    try {
        format->LoadFromFile(other, empty);
        FAIL() << "an empty file loaded";
    } catch (const EError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Xml document read error\r\n")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(other.KeyboardID(), 2);
    EXPECT_TRUE(other.FileName().isEmpty());
}

TEST_F(XmlLayoutTest, AMissingFileIsAnError) {
    TKBLayout& layout = NewLayout(4);
    const QString missing = Path(QStringLiteral("missing.xml"));
    try {
        format->LoadFromFile(layout, missing);
        FAIL() << "a missing file loaded";
    } catch (const EError& e) {
        // The message names the path that was tried; what follows the line break is not checked.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("File read error %1.\r\n").arg(missing)));
    }
    EXPECT_TRUE(layout.FileName().isEmpty());
}

TEST_F(XmlLayoutTest, AFailedSaveLeavesTheFileAsItWas) {
    const QString file = Path(QStringLiteral("kept.xml"));
    WriteFile(file, "previous content");

    TKBLayout unbound; // no model: "Keyboard is not assigned" before anything is written
    EXPECT_THROW(format->SaveToFile(unbound, file), EError);
    EXPECT_EQ(ReadFile(file), QByteArray("previous content"));
    EXPECT_TRUE(unbound.FileName().isEmpty());

    TKBLayout& layout = NewLayout(4);
    // XML 1.0 cannot hold the control character 7, so this save fails on the text of a key
    // although the layout has a model.
    layout.Layers()->Items(0)->Keys()->Items(0)->SetText(QStringLiteral("bell \x07"));
    EXPECT_THROW(format->SaveToFile(layout, file), EError);
    EXPECT_EQ(ReadFile(file), QByteArray("previous content"));
    EXPECT_TRUE(layout.FileName().isEmpty());

    const QString nowhere = Path(QStringLiteral("no/such/dir/layout.xml"));
    // Clearing the text removes the earlier cause, which leaves the missing directory as the
    // reason for this failure.
    layout.Layers()->Items(0)->Keys()->Items(0)->SetText({});
    EXPECT_THROW(format->SaveToFile(layout, nowhere), EError);
    EXPECT_TRUE(layout.FileName().isEmpty());
    // After three failed saves the directory lists just the original file, so no partial or
    // temporary file stays behind under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.xml")});
}
