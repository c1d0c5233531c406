/*
 * Checks what TXmlParser writes, what it reads back and what it refuses. The writing tests compare
 * exact bytes, and the round trips send values through a file, a byte string and Unicode text. The
 * refusal tests pass a failing call to ErrorOf, compare the message it returns, and then look at
 * the parser again to see that the earlier tree is still there. Tests that touch the disk use the
 * XmlParserFile fixture, which gives each of them a parser and a temporary directory of its own.
 */
#include "formats/XmlParser.h"

#include "../model/ErrorOf.h"
#include "formats/XmlHexData.h"
#include "support/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Expects UTF-8. Cyrillic and Chinese literals go through here, while QLatin1String is used where
// single Latin-1 bytes are meant.
QString Str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// As std::string, which failure messages print readably.
std::string ReadFile(const QString& path) {
    // GoogleTest's ASSERT macros need a function that returns void, so a file that does not open
    // is only recorded as a failure and the caller goes on to compare an empty string.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// A failed ASSERT leaves only this function, not the test that called it. The bytes are flushed
// when the local QFile is destroyed, so the file is complete on return.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// GoogleTest builds a new fixture for every test, so no tree or file carries over from one to the
// next. QTemporaryDir removes the directory with its contents when the fixture is destroyed.
class XmlParserFile : public testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    TXmlParser parser_;
    QTemporaryDir dir_;
};

} // namespace

TEST(XmlParser, StartsWithAnEmptyRootElement) {
    TXmlParser parser;
    EXPECT_EQ(parser.Root()->Name(), QStringLiteral("root"));
    EXPECT_EQ(parser.Root()->Count(), 0);
    // The string form ends its lines with a bare line feed, after the declaration and after the
    // root, whereas the file form checked below uses CR LF.
    EXPECT_EQ(parser.SaveToString(),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root/>\n"));
}

TEST_F(XmlParserFile, SavesTheExactBytesWithALineBreakBetweenTags) {
    parser_.Clear();
    parser_.NewDocument(QStringLiteral("Layout"));
    TXmlItem* parameters = parser_.Root()->Add(QStringLiteral("Parameters"));
    parameters->Params().SetValues(QStringLiteral("Version"), QStringLiteral("2"));
    parameters->Params().SetValues(QStringLiteral("KeyboardID"), QStringLiteral("1"));
    // Version is set a second time on purpose: the value must change to 3 in place, without a
    // second attribute and without moving behind KeyboardID.
    parameters->Params().SetValues(QStringLiteral("Version"), QStringLiteral("3"));
    TXmlItem* keys = parser_.Root()->Add(QStringLiteral("Keys"));
    keys->Add(QStringLiteral("Key"))->SetText(Str("Привет 中"));
    keys->Add(QStringLiteral("Key"))->Params().SetValues(QStringLiteral("Caption"), Str("中"));
    keys->Add(QStringLiteral("Key"))
        ->Params()
        .SetValues(QStringLiteral("Text"), Str("Клавиша один Ёж €№«»"));
    keys->Add(Str("Клавиша"));

    parser_.SaveToFile(Path("layout.xml"));

    // Attributes stay in first-written order; every character Windows-1251 holds is its one
    // byte, in names, text and attribute values alike, and only others become references.
    EXPECT_EQ(ReadFile(Path("layout.xml")),
              std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                          "<Layout>\r\n"
                          "<Parameters Version=\"3\" KeyboardID=\"1\"/>\r\n"
                          "<Keys>\r\n"
                          "<Key>\xCF\xF0\xE8\xE2\xE5\xF2 &#x4E2D;</Key>\r\n"
                          "<Key Caption=\"&#x4E2D;\"/>\r\n"
                          "<Key Text=\"\xCA\xEB\xE0\xE2\xE8\xF8\xE0 \xEE\xE4\xE8\xED "
                          "\xA8\xE6 \x88\xB9\xAB\xBB\"/>\r\n"
                          "<\xCA\xEB\xE0\xE2\xE8\xF8\xE0/>\r\n"
                          "</Keys>\r\n"
                          "</Layout>\r\n"));
    // The stream form has no line breaks; the Unicode form keeps every character as it is.
    EXPECT_FALSE(parser_.SaveToString().contains("\r\n"));
    EXPECT_TRUE(parser_.SaveToString().contains("<Layout><Parameters"));
    EXPECT_TRUE(parser_.SaveToText().contains(Str("<Key Caption=\"中\"/><Key Text=\"Клавиша")));
}

TEST(XmlParser, Latin1TextIsWrittenAsAnyOther) {
    TXmlParser parser;
    parser.NewDocument(QStringLiteral("r"));
    parser.Root()->Add(QStringLiteral("plain"))->SetText(QLatin1String("0A1B2C"));
    parser.Root()->Add(QStringLiteral("markup"))->SetText(QLatin1String("a<b>&c\"d"));
    // The byte E9 is "é" in Latin-1 but another letter in Windows-1251, so it has to come out as a
    // reference, while the quotes AB and BB are the same in both. The literal is split before the
    // 1, because "\xAB1" would be read as one longer hex escape.
    parser.Root()
        ->Add(QStringLiteral("latin"))
        ->SetText(QLatin1String("caf\xE9 \xAB"
                                "1\xBB\t"));
    // The double quote stays as it is, since it needs escaping only inside attribute values.
    EXPECT_EQ(
        parser.SaveToString(),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r><plain>0A1B2C</plain>"
                   "<markup>a&lt;b&gt;&amp;c\"d</markup><latin>caf&#xE9; \xAB"
                   "1\xBB\t</latin></r>\n"));
    EXPECT_EQ(parser.Root()->Items(2)->Text(), Str("café «1»\t"));
}

TEST(XmlParser, HexDataIsWrittenAsUpperCaseDigits) {
    TXmlParser parser;
    parser.NewDocument(QStringLiteral("r"));
    TXmlItem* data = parser.Root()->Add(QStringLiteral("Data"));
    data->SetText(QStringLiteral("old"));
    // The hex digits replace the earlier text "old" instead of following it. The mixed case of the
    // source digits is gone too, because the data is stored as bytes and written out anew.
    data->SetHexData(QByteArray::fromHex("00ab3cFF"));
    // Empty data still gives an open and a close tag, not the short form <Empty/>.
    parser.Root()->Add(QStringLiteral("Empty"))->SetHexData({});
    EXPECT_EQ(parser.SaveToString(),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                         "<r><Data>00AB3CFF</Data><Empty></Empty></r>\n"));
    TXmlParser reader;
    reader.LoadFromString(parser.SaveToString());
    EXPECT_EQ(reader.Root()->Items(0)->Text(), QStringLiteral("00AB3CFF"));
}

// Every byte value, in blocks that do and do not fill whole runs of sixteen.
TEST(XmlParser, HexDataOfEveryByteAndLength) {
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = static_cast<char>(byte);
    // The lengths lie on both sides of 16 and 32, so full runs, leftovers and their borders are
    // all covered. The block is taken from the end of the table: length 1 is the byte FF alone,
    // length 256 is the whole table.
    for (const qsizetype length : {1, 15, 16, 17, 31, 32, 33, 256}) {
        const QByteArray bytes = all.right(length);
        TXmlParser parser;
        parser.NewDocument(QStringLiteral("r"));
        parser.Root()->SetHexData(bytes);
        EXPECT_EQ(parser.Root()->Utf8Text(), bytes.toHex().toUpper()) << length;
        // Decoding must accept lower-case digits as well, although the writer produces only upper
        // case.
        EXPECT_EQ(XmlHexData::DecodePairs(bytes.toHex()), bytes) << length;
        EXPECT_EQ(XmlHexData::DecodePairs(bytes.toHex().toUpper()), bytes) << length;
    }
    // A character that is no digit, inside a run of sixteen pairs and after one.
    const QByteArray digits = all.left(40).toHex();
    // Forty bytes give 80 digits: two runs of 32 and a rest of 16. Positions 31 and 32 are the two
    // sides of the first border, and 79 is the last digit of the rest.
    for (const qsizetype at : {0, 1, 17, 31, 32, 33, 79}) {
        // The first six are direct neighbours of the valid ranges 0-9, A-F and a-f, where a
        // comparison that is off by one would let them in. The byte C0 is negative where char is
        // signed.
        for (const char wrong : {'G', 'g', '/', ':', '@', '`', ' ', '\xC0'}) {
            QByteArray text = digits;
            text[at] = wrong;
            EXPECT_EQ(XmlHexData::DecodePairs(text), std::nullopt) << at << ' ' << wrong;
        }
    }
}

// Every value goes through a file, the byte string and the Unicode text and comes back.
class XmlRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(XmlRoundTrip, TextAndAttributesComeBackUnchanged) {
    const QString value = Str(GetParam());
    TXmlParser writer;
    writer.NewDocument(QStringLiteral("Layout"));
    // The same value goes into text and attribute, because XML escapes the two differently: a line
    // feed is harmless in text but turns into a space in an attribute unless it is written as a
    // reference.
    TXmlItem* key = writer.Root()->Add(QStringLiteral("Key"));
    key->SetText(value);
    key->Params().SetValues(QStringLiteral("Caption"), value);
    writer.Root()->Add(QStringLiteral("Next"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.xml"));
    writer.SaveToFile(path);
    TXmlParser fromFile, fromString, fromText;
    fromFile.LoadFromFile(path);
    fromString.LoadFromString(writer.SaveToString());
    fromText.LoadFromText(writer.SaveToText());

    // The file form has a line break between Key and Next, which must not come back as a third
    // child. A count other than 2 would also show that part of the value was read as markup.
    for (TXmlParser* reader : {&fromFile, &fromString, &fromText}) {
        ASSERT_EQ(reader->Root()->Count(), 2);
        EXPECT_EQ(reader->Root()->Items(0)->Text(), value);
        EXPECT_EQ(reader->Root()->Items(0)->Params().Values(QStringLiteral("Caption")), value);
    }
}

// Each value strains something else: "><" looks like the place where SaveToFile breaks lines, the
// emoji takes two UTF-16 units, CR and CR LF would be turned into LF by any XML reader unless
// escaped, and "ü" and "ÿ" are missing from Windows-1251.
INSTANTIATE_TEST_SUITE_P(Values, XmlRoundTrip,
                         testing::Values("Привет, мир! Ёё №", "中文键", "Enter 😀 ok", "a<b>&c\"d'e",
                                         "><", "<!--x--><![CDATA[y]]>", " leading and trailing ",
                                         "line1\r\nline2\ttab\rcr", "€ ‰ « »", "Zürich ÿ"));

// The setters refuse at once, not when the document is saved, so a bad value never gets into the
// tree.
TEST(XmlParser, RefusesTextThatNoXmlFileCanHold) {
    TXmlParser parser;
    parser.Root()->SetText(QStringLiteral("kept"));
    EXPECT_EQ(ErrorOf([&] { parser.Root()->SetText(Str("a\x01")); }),
              QStringLiteral("The character U+0001 cannot be stored in an XML file"));
    // The first half of a surrogate pair on its own is no character and has no valid encoding.
    EXPECT_FALSE(ErrorOf([&] {
                     parser.Root()->Params().SetValues(QStringLiteral("A"), QString(QChar(0xD83D)));
                 }).isEmpty());
    // An XML name may neither begin with a digit nor contain a space.
    EXPECT_FALSE(ErrorOf([&] { parser.Root()->Add(QStringLiteral("1bad name")); }).isEmpty());
    EXPECT_EQ(parser.Root()->Text(), QStringLiteral("kept"));
    EXPECT_EQ(parser.Root()->Count(), 0);
}

// One input document and the value expected from it, both as text and as attribute "a". The name
// becomes part of the test name, so GoogleTest allows only letters, digits and underscores in it.
struct EncodedDoc {
    const char* name;
    QByteArray bytes;
    const char* text; // UTF-8
};

class XmlDeclaredEncoding : public testing::TestWithParam<EncodedDoc> {};

TEST_P(XmlDeclaredEncoding, IsHonouredOnReading) {
    TXmlParser parser;
    parser.LoadFromString(GetParam().bytes);
    EXPECT_EQ(parser.Root()->Text(), Str(GetParam().text));
    EXPECT_EQ(parser.Root()->Params().Values(QStringLiteral("a")), Str(GetParam().text));
}

// Without a declaration XML means UTF-8. The byte E9 would be a different letter under
// Windows-1251, so the Latin-1 case fails if the declared name is ignored.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlDeclaredEncoding,
    testing::Values(
        EncodedDoc{"utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"Привет\">Привет</r>",
                   "Привет"},
        EncodedDoc{"undeclared", "<r a=\"Привет\">Привет</r>", "Привет"},
        EncodedDoc{"cp1251",
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                   "<r a=\"\xCF\xF0\xE8\xE2\xE5\xF2\">\xCF\xF0\xE8\xE2\xE5\xF2</r>",
                   "Привет"},
        EncodedDoc{"latin1",
                   "<?xml version='1.0' encoding='ISO-8859-1'?><r a=\"caf\xE9\">caf\xE9</r>",
                   "café"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlParser, ReadsLongDocumentsThatLibxml2ConvertsPiecewise) {
    // A long name of "No" signs (0xB9 in Windows-1251, three bytes in UTF-8) at this offset
    // makes libxml2 2.9 lose its place while converting the input piece by piece.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r>" +
                             QByteArray(45, ' ') + "<k " + QByteArray(150, '\xB9') +
                             "=\"1\">\xCF\xF0</k></r>";
    TXmlParser parser;
    parser.LoadFromString(bytes);
    // Each of the 150 bytes B9 must come back as U+2116. The name grows from 150 bytes to 450 in
    // UTF-8, and a single lost or doubled character would make this lookup fail.
    EXPECT_EQ(parser.Root()->Items(0)->Params().Values(QString(150, QChar(0x2116))),
              QStringLiteral("1"));
    EXPECT_EQ(parser.Root()->Items(0)->Text(), Str("Пр"));

    // Unicode text is read as it is, even when its declaration names another encoding.
    const QString text = Str("Длинная подпись ").repeated(2000);
    // The text is 32000 characters long, about 60 KB in UTF-8, so a reader that works in pieces
    // needs several of them.
    parser.LoadFromText(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>%1</r>").arg(text));
    EXPECT_EQ(parser.Root()->Text(), text);
}

TEST(XmlParser, DropsWhitespaceOnlyTextAndKeepsEveryOtherNode) {
    TXmlParser parser;
    parser.LoadFromString(
        "<Layout>\r\n  <Keys>\n\t</Keys>\n  text <!-- note --> <Key>A<b>B</b></Key>\n"
        "  <![CDATA[ ]]></Layout>");
    TXmlItem* root = parser.Root();
    // Four blank runs disappear: after <Layout>, inside Keys, between the comment and Key, and
    // after Key. The CDATA section stays although it holds only a space.
    ASSERT_EQ(root->Count(), 5);
    QStringList names;
    for (int i = 0; i < root->Count(); ++i)
        names << root->Items(i)->Name();
    EXPECT_EQ(names, QStringList({QStringLiteral("Keys"), QStringLiteral("#text"),
                                  QStringLiteral("#comment"), QStringLiteral("Key"),
                                  QStringLiteral("#cdata-section")}));
    EXPECT_EQ(root->Items(0)->Count(), 0);
    EXPECT_EQ(root->Items(1)->Text(), QStringLiteral("\n  text "));
    EXPECT_EQ(root->Items(2)->Text(), QStringLiteral(" note "));
    // Element text joins every descendant text; comments do not count.
    EXPECT_EQ(root->Text(), QStringLiteral("\n  text AB "));
    // Find also ignores case here and returns the very item that Items gives, not a copy.
    EXPECT_EQ(root->Find(QStringLiteral("key")), root->Items(3));
    EXPECT_EQ(root->Find(QStringLiteral("#missing")), nullptr);
}

TEST(XmlParser, FindsNamesIgnoringCaseButAttributesExactly) {
    TXmlParser parser;
    parser.LoadFromString(Str("<key Vesion=\"5\" Empty=\"\"><Key/><Раскладка/></key>").toUtf8());
    TXmlItem* root = parser.Root();
    // The item itself matches before any child.
    EXPECT_EQ(root->Find(QStringLiteral("Key")), root);
    // Ignoring case must work for Cyrillic too, so comparing ASCII letters alone is not enough.
    EXPECT_EQ(root->Find(Str("РАСКЛАДКА")), root->Items(1));
    EXPECT_TRUE(root->Items(1)->NameIs(Str("раскладка")));
    EXPECT_EQ(root->Params().Values(QStringLiteral("Vesion")), QStringLiteral("5"));
    EXPECT_EQ(root->Params().Values(QStringLiteral("vesion")), QString());
    // QString treats null and empty as equal, so a caller that compares values cannot tell an
    // empty attribute from a missing one.
    EXPECT_EQ(root->Params().Values(QStringLiteral("Empty")),
              root->Params().Values(QStringLiteral("None")));
}

TEST(XmlParser, ItemsNeedANodeAndLeaveTheDocumentAloneWhenDestroyed) {
    EXPECT_EQ(ErrorOf([] { TXmlItem item(nullptr, nullptr); }), QStringLiteral("AxmlNode = nil"));
    EXPECT_EQ(ErrorOf([] { TXmlItemParams params(nullptr); }), QStringLiteral("AxmlNode = nil"));

    TXmlParser parser;
    parser.LoadFromString("<r><a/><b/></r>");
    // Deleting an item takes it out of its parent's list, so index 0 now means <b/>. The node
    // itself stays in the document, as the last check of this test shows.
    delete parser.Root()->Items(0);
    ASSERT_EQ(parser.Root()->Count(), 1);
    EXPECT_EQ(parser.Root()->Items(0)->Name(), QStringLiteral("b"));
    // Clear drops the items in the same way and keeps the document: SaveToString still writes both
    // elements, so it works from the nodes and not from the items.
    parser.Clear();
    EXPECT_EQ(parser.Root()->Count(), 0);
    EXPECT_TRUE(parser.SaveToString().contains("<r><a/><b/></r>"));
}

TEST(XmlParser, SetTextReplacesTheChildItems) {
    TXmlParser parser;
    parser.LoadFromString("<r><a/><b>x</b></r>");
    // Unlike deleting an item, this removes the child nodes from the document as well, so <a/> and
    // <b> are missing from the saved bytes.
    parser.Root()->SetText(QStringLiteral("plain"));
    ASSERT_EQ(parser.Root()->Count(), 0);
    EXPECT_EQ(parser.SaveToString(),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>plain</r>\n"));
}

TEST(XmlParser, EmptyStringKeepsThePreviousDocument) {
    TXmlParser parser;
    parser.LoadFromString("<Layout><Keys/></Layout>");
    // Empty input is neither an error nor an empty document; both loads return and leave the tree
    // as it was.
    parser.LoadFromString({});
    parser.LoadFromText({});
    EXPECT_EQ(parser.Root()->Name(), QStringLiteral("Layout"));
    EXPECT_EQ(parser.Root()->Count(), 1);
}

TEST_F(XmlParserFile, ReportsUnreadableInputWithTheReasonAndKeepsTheOldTree) {
    parser_.LoadFromString("<Layout><Keys/></Layout>");

    WriteFile(Path("bad.xml"), "<Layout>\n<Keys>\n</Layout>");
    const QString badFile = ErrorOf([&] { parser_.LoadFromFile(Path("bad.xml")); });
    EXPECT_TRUE(badFile.startsWith(QStringLiteral("File read error %1.\r\n").arg(Path("bad.xml"))))
        << badFile.toStdString();
    EXPECT_TRUE(badFile.contains(QStringLiteral("Opening and ending tag mismatch")));
    EXPECT_TRUE(badFile.contains(QStringLiteral("(line 3")));

    const QString missing = ErrorOf([&] { parser_.LoadFromFile(Path("missing.xml")); });
    EXPECT_TRUE(
        missing.startsWith(QStringLiteral("File read error %1.\r\n").arg(Path("missing.xml"))));
    EXPECT_TRUE(missing.contains(QStringLiteral("No such file")));

    // The first bytes are no markup, so reading stops before any element. Without a file name the
    // message starts with a general heading in place of the path.
    const QString notXml = ErrorOf([&] { parser_.LoadFromString("PK\x03\x04 binary"); });
    EXPECT_TRUE(notXml.startsWith(QStringLiteral("Xml document read error\r\n")))
        << notXml.toStdString();
    EXPECT_TRUE(notXml.contains(QStringLiteral("Start tag expected")));

    QBuffer stream;
    // The data has to be set before the buffer is opened, because QBuffer ignores setData while it
    // is open.
    stream.setData("<a></b>");
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(ErrorOf([&] {
                    parser_.LoadFromStream(stream);
                }).startsWith(QStringLiteral("Xml document read error\r\n")));

    EXPECT_TRUE(ErrorOf([&] {
                    parser_.LoadFromString("<?xml version=\"1.0\" encoding=\"x-nope\"?><a/>");
                }).contains(QStringLiteral("x-nope")));

    // Five loads have failed by now, from files, strings and a stream, and none of them may have
    // touched the tree loaded at the start.
    EXPECT_EQ(parser_.Root()->Name(), QStringLiteral("Layout"));
    ASSERT_EQ(parser_.Root()->Count(), 1);
    EXPECT_EQ(parser_.Root()->Items(0)->Name(), QStringLiteral("Keys"));
}

TEST(XmlParser, ExpandsInternalEntitiesInTextAndAttributes) {
    TXmlParser parser;
    // Entity e holds both an element and a reference to f. The root's text is therefore "a", then
    // nothing from <b>, then "v", "b", the Chinese character and "&". The attribute inside e is
    // expanded too, so x becomes "v1".
    parser.LoadFromString("<!DOCTYPE r [<!ENTITY f \"v\"><!ENTITY e \"<b x='&f;1'/>&f;\">"
                          "<!ENTITY s \"+A -A\"><!ATTLIST r d CDATA \"&s;\">]>"
                          "<r a=\"x&f;y\" c=\"&s;\">a&e;b&#x4E2D;&amp;</r>");
    TXmlItem* root = parser.Root();
    EXPECT_EQ(root->Params().Values(QStringLiteral("a")), QStringLiteral("xvy"));
    EXPECT_EQ(root->Params().Values(QStringLiteral("c")), QStringLiteral("+A -A"));
    // A default from the document's own declarations is part of the document.
    EXPECT_EQ(root->Params().Values(QStringLiteral("d")), QStringLiteral("+A -A"));
    EXPECT_EQ(root->Text(), Str("avb中&"));
    TXmlItem* element = root->Find(QStringLiteral("b"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Params().Values(QStringLiteral("x")), QStringLiteral("v1"));

    // Written out, the document needs its declarations no more.
    TXmlParser copy;
    // Turns a declaration block in the output into a comment, so the copy knows none of the
    // entities. It can read the same values only if the references were written out as their text.
    copy.LoadFromString(parser.SaveToString().replace("<!DOCTYPE", "<!--").replace("]>", "-->"));
    EXPECT_EQ(copy.Root()->Text(), root->Text());
    EXPECT_EQ(copy.Root()->Params().Values(QStringLiteral("c")), QStringLiteral("+A -A"));
}

// A listener on the loopback address that records whether anything connected to it.
class LoopbackListener {
public:
    LoopbackListener() {
        // Non-blocking, so that accept in Connected returns at once with an error when nobody has
        // connected, instead of hanging the test.
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address has port 0, which lets the system choose a free port; getsockname then reads
        // the chosen one back, so it must come after bind. The chain stops at the first call that
        // fails.
        const bool ready =
            socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(socket_, 16) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        EXPECT_TRUE(ready);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(socket_); }

    QByteArray Url(const char* path) const {
        return "http://127.0.0.1:" + QByteArray::number(port_) + path;
    }
    // A connection made earlier waits in the backlog, so this needs no waiting.
    bool Connected() const {
        // Takes one waiting connection out of the queue, so a true answer uses that connection up.
        const int client = ::accept(socket_, nullptr, nullptr);
        if (client >= 0)
            ::close(client);
        return client >= 0;
    }

private:
    int socket_ = -1;
    quint16 port_ = 0;
};

TEST_F(XmlParserFile, RefusesWhatLiesOutsideTheDocumentAndReadsNothing) {
    // The files really exist and can be read, so the messages below cannot come from a missing
    // file.
    WriteFile(Path("secret.txt"), "TOPSECRET");
    WriteFile(Path("outer.dtd"), "<!ENTITY e \"TOPSECRET\">");
    const QByteArray secret = QUrl::fromLocalFile(Path("secret.txt")).toEncoded();
    const QByteArray dtd = QUrl::fromLocalFile(Path("outer.dtd")).toEncoded();
    const LoopbackListener listener;
    const QByteArray http = listener.Url("/secret");
    const auto entity = [](const QByteArray& name, const QByteArray& url) {
        return QStringLiteral("The external entity \"%1\" was refused: \"%2\" lies outside the "
                              "document and is never read (line 1)")
            .arg(QString::fromUtf8(name), QString::fromUtf8(url));
    };
    const auto externalDtd = [](const QByteArray& url) {
        return QStringLiteral("The external DTD was refused: \"%1\" lies outside the document "
                              "and is never read (line 1)")
            .arg(QString::fromUtf8(url));
    };
    // The cases reach outside through text, through an attribute, through an internal entity that
    // refers to the external one, through a parameter entity and through the DTD itself. The last
    // two use an undeclared entity after a parameter entity reference; there XML no longer counts
    // it as a well-formedness error, so a parser may let it pass, but here it must still be
    // refused.
    const struct {
        QByteArray document;
        QString reason;
    } cases[] = {
        {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\">]><r>&x;</r>", entity("x", secret)},
        {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + http + "\">]><r>&x;</r>", entity("x", http)},
        {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + http + "\">]><r a=\"&x;\"/>", entity("x", http)},
        {"<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\"><!ENTITY y \"-&x;-\">]><r a=\"&y;\"/>",
         entity("x", secret)},
        {"<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><r>&e;</r>", entity("%p", dtd)},
        {"<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + http + "\"> %p;]><r/>", entity("%p", http)},
        {"<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>&e;</r>", externalDtd(dtd)},
        {"<!DOCTYPE r PUBLIC \"-//T//X\" \"" + http + "\"><r/>", externalDtd(http)},
        {"<!DOCTYPE r [<!ENTITY % p \"\"> %p;]><r a=\"&u;\"/>",
         QStringLiteral("The entity \"u\" is not declared (line 1)")},
        {"<!DOCTYPE r [<!ENTITY % p \"\"> %p;]><r>&u;</r>",
         QStringLiteral("The entity \"u\" is not declared (line 1)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        // Loaded anew for each case, so the check for "kept" speaks for this case alone.
        parser_.LoadFromString("<kept/>");
        EXPECT_EQ(ErrorOf([&] { parser_.LoadFromString(c.document); }),
                  QStringLiteral("Xml document read error\r\n") + c.reason);
        EXPECT_EQ(parser_.Root()->Name(), QStringLiteral("kept"));
        WriteFile(Path("in.xml"), c.document);
        // The same reason must follow when the document comes from a file; only the heading
        // differs.
        EXPECT_EQ(ErrorOf([&] { parser_.LoadFromFile(Path("in.xml")); }),
                  QStringLiteral("File read error %1.\r\n").arg(Path("in.xml")) + c.reason);
    }
    // Asked after all cases, because any earlier attempt to connect would still be waiting in the
    // queue.
    EXPECT_FALSE(listener.Connected());
}

TEST(XmlParser, RefusesEntityExpansionBeyondItsLimits) {
    // Billion laughs: ten levels of ten references each.
    QByteArray laughs = "<!DOCTYPE r [<!ENTITY e0 \"lol\">";
    // Each level multiplies by ten, so e9 stands for a thousand million copies of "lol", about 3
    // GB, from a document of well under a kilobyte.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY e" + QByteArray::number(i) + " \"" +
                  ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    }
    laughs += "]>";
    // Few references to a large entity in many attributes: libxml2 alone lets this grow to
    // gigabytes.
    const QByteArray wide = "<!DOCTYPE r [<!ENTITY a \"" + QByteArray(100000, 'x') + "\">]><r>" +
                            QByteArray("<k a=\"&a;&a;&a;&a;&a;\"/>").repeated(20000) + "</r>";
    const QString amplified = QStringLiteral("The entity expansion was refused: an entity refers "
                                             "to itself or expands to too much text");
    const QString grown = QStringLiteral("The entity expansion was refused: the entities add "
                                         "more than 4 MB of text");
    // Two limits are told apart. Nested or circular entities give the first message. Flat
    // references to one large entity give the second: 1000 times 100000 characters are 100 MB, and
    // the wide document would reach 10 GB, 500000 characters for each element.
    const struct {
        QByteArray document;
        QString reason;
    } cases[] = {
        {laughs + "<r>&e9;</r>", amplified},
        {laughs + "<r a=\"&e9;\"/>", amplified},
        {"<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>", amplified},
        {"<!DOCTYPE r [<!ENTITY a \"" + QByteArray(100000, 'x') + "\">]><r>" +
             QByteArray("&a;").repeated(1000) + "</r>",
         grown},
        {wide, grown},
    };
    for (const auto& c : cases) {
        TXmlParser parser;
        const QString message = ErrorOf([&] { parser.LoadFromString(c.document); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Xml document read error\r\n") + c.reason))
            << message.toStdString();
        // A new parser starts with the element "root", so this name shows that nothing of the
        // refused document was taken over.
        EXPECT_EQ(parser.Root()->Name(), QStringLiteral("root"));
    }
}

TEST(XmlParser, RefusesHugeAndDeeplyNestedDocuments) {
    struct Case {
        QByteArray document;
        QString reason;
    };
    // Each case exceeds one limit: 33 MB of text, 100000 open elements, and one element more than
    // a million. The nested one has no closing tags at all, so the depth must be noticed before
    // the end of the input, or the message would be a different one.
    const Case cases[] = {
        {"<r>" + QByteArray(33 * 1024 * 1024, 'a') + "</r>",
         QStringLiteral("The document is larger than 32 MB")},
        {QByteArray("<a>").repeated(100000), QStringLiteral("Excessive depth in document: 256")},
        {"<r>" + QByteArray("<a/>").repeated(1000001) + "</r>",
         QStringLiteral("The document has more than 1000000 nodes")},
        // Every reference after the first copies the entity's nodes.
        {"<!DOCTYPE r [<!ENTITY a \"" + QByteArray("<a/>").repeated(1000) + "\">]><r>" +
             QByteArray("&a;").repeated(2000) + "</r>",
         QStringLiteral("The document has more than 1000000 nodes")},
    };
    for (const Case& c : cases) {
        TXmlParser parser;
        const QString message = ErrorOf([&] { parser.LoadFromString(c.document); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Xml document read error\r\n") + c.reason))
            << message.left(200).toStdString();
        // Nothing read before the limit was hit may remain; the tree is the one a new parser
        // starts with.
        EXPECT_EQ(parser.Root()->Name(), QStringLiteral("root"));
    }
}

TEST_F(XmlParserFile, RefusesAHugeFileBeforeReadingIt) {
    QFile file(Path("huge.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.resize(33 * 1024 * 1024); // sparse: no need to fill it
    file.close();
    // The file holds only zero bytes, which are no XML. The message about the size, and not one
    // about the syntax, shows that the size is checked first.
    EXPECT_EQ(ErrorOf([&] { parser_.LoadFromFile(Path("huge.xml")); }),
              QStringLiteral("File read error %1.\r\nThe file is larger than 32 MB")
                  .arg(Path("huge.xml")));
}

TEST_F(XmlParserFile, SaveBreaksLinesOnlyBetweenTags) {
    // The comment, the processing instruction and the CDATA section each contain "><". Replacing
    // that pair throughout the output would change their content, so breaks may go only between
    // the nodes.
    parser_.LoadFromString("<!--top--><r><!--a><b--><x/><?pi a><b?><![CDATA[c><d]]></r>");
    parser_.SaveToFile(Path("c.xml"));
    EXPECT_EQ(
        ReadFile(Path("c.xml")),
        std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!--top-->\r\n<r>\r\n"
                    "<!--a><b-->\r\n<x/>\r\n<?pi a><b?>\r\n<![CDATA[c><d]]>\r\n</r>\r\n"));
}

TEST_F(XmlParserFile, RefusesToWriteNamesTheFileEncodingCannotHold) {
    // Text and attribute values can fall back on character references, but XML does not recognise
    // these in names, comments, CDATA sections or processing instructions. A character outside
    // Windows-1251 has no way out there, so the save must fail.
    for (const char* document : {"<中/>", "<r><!--中--></r>", "<r><![CDATA[😀]]></r>",
                                 "<r><?pi 中?></r>", "<r 键=\"1\"/>"}) {
        TXmlParser parser;
        parser.LoadFromString(document);
        EXPECT_TRUE(ErrorOf([&] { parser.SaveToFile(Path("x.xml")); })
                        .endsWith(QStringLiteral("cannot be written to an XML file in the "
                                                 "windows-1251 encoding")))
            << document;
        // The refusal must not leave an empty or partial file behind.
        EXPECT_FALSE(QFile::exists(Path("x.xml")));
        // The Unicode text form carries everything.
        TXmlParser copy;
        copy.LoadFromText(parser.SaveToText());
        EXPECT_EQ(copy.SaveToText(), parser.SaveToText());
    }
    // Names in Cyrillic are within the code page.
    TXmlParser russian;
    russian.LoadFromString(Str("<Раскладка Версия=\"2\"><!--Ёж--></Раскладка>").toUtf8());
    russian.SaveToFile(Path("ru.xml"));
    TXmlParser reread;
    reread.LoadFromFile(Path("ru.xml"));
    EXPECT_EQ(reread.Root()->Params().Values(Str("Версия")), QStringLiteral("2"));
    EXPECT_EQ(reread.Root()->Items(0)->Text(), Str("Ёж"));
}

TEST_F(XmlParserFile, AFailedSaveLeavesTheOldFileIntact) {
    const QString path = Path("layout.xml");
    WriteFile(path, "old content");
    // At 64 KB the document is far larger than the 4096 bytes allowed below, so the write is
    // certain to run into the limit.
    parser_.Root()->SetText(QString(64 * 1024, QLatin1Char('x')));

    // A file size limit makes the write fail even for root, who ignores permissions.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = ErrorOf([&] { parser_.SaveToFile(path); });
    // The limit holds for the whole process, so it is lifted before any check that might write
    // output. ErrorOf has turned the failure into a message, so this line is reached when the save
    // fails.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_TRUE(message.startsWith(QStringLiteral("File write error %1.\r\n").arg(path)))
        << message.toStdString();
    EXPECT_EQ(ReadFile(path), "old content");
    // No other visible file may remain beside the old one, such as a partly written copy.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList(QStringLiteral("layout.xml")));

    // A missing directory must be reported as well, not passed over in silence.
    EXPECT_FALSE(ErrorOf([&] { parser_.SaveToFile(Path("no/such/dir/x.xml")); }).isEmpty());
}
