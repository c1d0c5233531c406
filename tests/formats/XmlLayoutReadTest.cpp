// Reading XML layouts as older programs and people wrote them. The fixtures in
// tests/data/xmllayout are made by hand:
//   russian.xml - a layout in Russian tags (Windows-1251), every section, one key tag in
//                 upper-case Cyrillic;
//   legacy.xml  - layout version 0000: sequences as ScanCode elements with decimal codes;
//   old13.xml   - the 1.3 form: Russian tags, no version, no model identifier, one-based
//                 columns, rows and groups, and the ISO8859-1 declaration of its writer
//                 over Windows-1251 text.
#include "XmlLayoutFixture.h"

#include <QBuffer>

namespace {

// Layer is a zero-based index, while col and row count from one, so a file's Column="0" Row="0" is
// KeyAt(layout, 0, 1, 1). The result of KeyByPos is dereferenced at once: name a cell of the model
// the layout is bound to now, which after a load may differ from the one given to NewLayout.
TKey& KeyAt(TKBLayout& layout, int layer, int col, int row) {
    return *layout.Layers()->Items(layer)->KeyByPos(col, row);
}

// rootAttributes is pasted straight behind "<Layout", so a value that is not empty must start with
// a space. Passing {} leaves the version out, and sequences are then read in the legacy ScanCode
// form. The body follows Parameters, which names keyboard model 2.
QByteArray Document(const QByteArray& rootAttributes, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Layout" + rootAttributes +
           "><Parameters KeyboardID=\"2\"/>" + body + "</Layout>";
}

} // namespace

TEST_F(XmlLayoutTest, ReadsRussianTags) {
    // The layout starts on model 2 and the file names model 4, so the key lock and iButton checks
    // below also depend on the load rebinding it first.
    TKBLayout& layout = NewLayout(2);
    format->LoadFromFile(layout, Fixture(QStringLiteral("russian.xml")));
    EXPECT_EQ(layout.KeyboardID(), 4);
    EXPECT_EQ(layout.Version(), 0x020A);
    EXPECT_EQ(layout.Selection(), (TCellRect{2, 1, 3, 1}));
    // ASSERT and not EXPECT, because the next check needs the first group to exist.
    ASSERT_EQ(layout.KeyGroups()->Count(), 1);
    // TCellRect lists left, top, right, bottom, counted from one. Groups are stored from zero, so
    // columns 1 to 2 and rows 1 to 2 stand in the file as 0 to 1.
    EXPECT_EQ(layout.KeyGroups()->Items(0)->Rect(), (TCellRect{1, 1, 2, 2}));

    TKey& key = KeyAt(layout, 0, 1, 1);
    EXPECT_EQ(key.Text(), QStringLiteral("Итог"));
    EXPECT_TRUE(key.RepeatKey());
    EXPECT_EQ(key.KeyType(), ktMacros);
    EXPECT_EQ(key.PressCodes()->GetText(), QStringLiteral("+LShift +A"));
    EXPECT_EQ(key.ReleaseCodes()->GetText(), QStringLiteral("-A -LShift"));
    // A sound reads note;duration;volume: here note C1, duration 10, volume 5.
    EXPECT_EQ(key.Notes()->GetText(), QStringLiteral("C1;10;5"));
    const TKeyPicture& picture = *key.Picture();
    EXPECT_EQ(picture.Text(), QStringLiteral("Итого"));
    EXPECT_EQ(picture.BackgroundColor(), 0x000000FFu);
    EXPECT_EQ(picture.TextOrientation(), 1);
    EXPECT_EQ(picture.Font().Name, QStringLiteral("Arial"));
    EXPECT_EQ(picture.Font().Charset, 204);
    EXPECT_EQ(picture.Font().Color, 0x00FF0000u);
    EXPECT_EQ(picture.Font().Height, -16);
    EXPECT_EQ(picture.Font().Style, fsBold);

    // Found although its tag is in upper case; a layer switch keeps no codes.
    TKey& switchKey = KeyAt(layout, 0, 15, 8);
    EXPECT_EQ(switchKey.KeyType(), ktGo2);
    EXPECT_TRUE(switchKey.PressCodes()->IsEmpty());

    const TLayer& layer = *layout.Layers()->Items(0);
    // A new layout has SendEnter and LockOnErr off and LightIndication on. Each of these three
    // values is the opposite, so it must come from the file.
    EXPECT_TRUE(layer.MSR()->SendEnter());
    EXPECT_TRUE(layer.MSR()->LockOnErr());
    EXPECT_FALSE(layer.MSR()->LightIndication());
    EXPECT_EQ(layer.MSR()->Notes()->GetText(), QStringLiteral("C2;20;3"));
    const TMSRTrack& track1 = *layer.MSR()->Tracks()->Items(0);
    // Tracks(0) is the file's Track1. Tracks start enabled, so false shows that the attribute was
    // read, while a true on the other two tracks also fits a value left alone.
    EXPECT_FALSE(track1.Enabled());
    EXPECT_EQ(track1.Prefix()->GetText(), QStringLiteral("+1 -1"));
    EXPECT_EQ(track1.Suffix()->GetText(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_TRUE(layer.MSR()->Tracks()->Items(1)->Enabled());
    EXPECT_TRUE(layer.MSR()->Tracks()->Items(2)->Enabled()); // no element: unchanged

    ASSERT_EQ(layer.KeyLock()->Count(), 2); // as many as the file lists, not the model's 4
    const TKeyPosition& position = *layer.KeyLock()->Items(0);
    EXPECT_EQ(position.PosType(), ptGo2);
    EXPECT_TRUE(position.LockEnabled());
    EXPECT_TRUE(position.NcrEmulation());
    EXPECT_FALSE(position.NixdorfEmulation());
    EXPECT_EQ(position.Codes()->GetText(), QStringLiteral("+F1 -F1"));
    EXPECT_TRUE(layer.KeyLock()->Items(1)->NixdorfEmulation());

    const TIButton& reader = *layer.IButton();
    EXPECT_FALSE(reader.SendCode());
    EXPECT_EQ(reader.Prefix()->GetText(), QStringLiteral("+I -I"));
    // Key numbers are bytes shown as hex, two digits each: "FF" is one byte, "01A2" below is two.
    EXPECT_EQ(reader.DefKey()->NumberHex(), QStringLiteral("FF"));
    EXPECT_FALSE(reader.DefKey()->Registered());
    EXPECT_EQ(reader.DefKey()->Codes()->GetText(), QStringLiteral("+D -D"));
    ASSERT_EQ(reader.RegKeys()->Count(), 1);
    EXPECT_EQ(reader.RegKeys()->Items(0)->NumberHex(), QStringLiteral("01A2"));
    EXPECT_EQ(reader.RegKeys()->Items(0)->Notes()->GetText(), QStringLiteral("C_0;2;3"));
    EXPECT_EQ(layer.ScrollWheel()->ScrollUp()->Codes()->GetText(), QStringLiteral("+Up -Up"));
    EXPECT_TRUE(layer.ScrollWheel()->ScrollDown()->IsEmpty());

    // Saved again, the layout is written in English tags.
    const QByteArray saved = format->SaveToText(layout);
    // Vesion is the spelling of the format itself, for reading and for writing, so test documents
    // have to use it too. Its value is the version's two bytes in hex: 02 and 0A give 0x020A,
    // which is 522.
    EXPECT_TRUE(saved.contains("<Layout Vesion=\"020A\"><Parameters KeyboardID=\"4\""));
    TKBLayout& reread = NewLayout(4);
    format->LoadFromText(reread, saved);
    EXPECT_EQ(KeyAt(reread, 0, 1, 1).Text(), QStringLiteral("Итог"));
}

TEST_F(XmlLayoutTest, ReadsLegacySequencesOfVersionZero) {
    TKBLayout& layout = NewLayout(2);
    format->LoadFromFile(layout, Fixture(QStringLiteral("legacy.xml")));
    // The file's version 0 becomes the current 522 in Version, while ProgramVersion keeps the 0
    // that the file stated. A version other than zero is left as it is, as the first cases of
    // ReadingRules show.
    EXPECT_EQ(layout.Version(), 522);
    EXPECT_EQ(layout.ProgramVersion(), 0);
    // Each listed make code is followed by the releases, in the same order.
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).PressCodes()->GetText(),
              QStringLiteral("+LShift +A -LShift -A"));
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).ReleaseCodes()->GetText(), QStringLiteral("+RCtrl -RCtrl"));
    // "scancode" is not a ScanCode element; 300 is cut to its low byte 2C, the make code of T.
    EXPECT_EQ(KeyAt(layout, 0, 2, 1).PressCodes()->GetText(), QStringLiteral("+T -T"));

    // Saved and reopened, every sequence stays.
    const QString file = Path(QStringLiteral("legacy-saved.xml"));
    // Version is 522 by now, so the sequences go out as ScanCodes text under a version that makes
    // the reader take them as text again.
    format->SaveToFile(layout, file);
    TKBLayout& reread = NewLayout(2);
    format->LoadFromFile(reread, file);
    EXPECT_EQ(KeyAt(reread, 0, 1, 1).PressCodes()->GetText(),
              QStringLiteral("+LShift +A -LShift -A"));
    EXPECT_EQ(KeyAt(reread, 0, 2, 1).PressCodes()->GetText(), QStringLiteral("+T -T"));
}

// Old documents list presses only and the reader adds the releases: what the document
// holds is read, however long that makes the sequence, and it survives saving again.
TEST_F(XmlLayoutTest, ReadsLegacySequencesLongerThanOneSequenceOfTheEditor) {
    QByteArray codes;
    for (int i = 0; i < 100; ++i)
        codes += "<ScanCode Code=\"117\" ExtCode=\"224\"/>"; // Up: E0 75, released E0 F0 75
    TKBLayout& layout = NewLayout(2);
    format->LoadFromText(layout,
                         Document({}, "<Layers><Layer><Keys><Key Column=\"0\" Row=\"0\" "
                                      "KeyType=\"1\"><PressCodes>" +
                                          codes + "</PressCodes></Key></Keys></Layer></Layers>"));
    const QByteArray bytes = KeyAt(layout, 0, 1, 1).PressCodes()->GetBytes();
    // Each element gives two make bytes and three release bytes, so 100 of them make 200 + 300 =
    // 500 bytes, well past the 255 of one sequence.
    EXPECT_EQ(bytes.size(), 100 * 2 + 100 * 3);

    TKBLayout& reread = NewLayout(2);
    format->LoadFromText(reread, format->SaveToText(layout));
    // This second load takes the ScanCodes text path and not the legacy elements, so it shows that
    // neither path cuts a long sequence.
    EXPECT_EQ(KeyAt(reread, 0, 1, 1).PressCodes()->GetBytes(), bytes);
}

TEST_F(XmlLayoutTest, ReadsThe13FormOneCellOff) {
    // Model 2 is chosen to differ from the expected 4, so the check on KeyboardID cannot pass on
    // the layout's starting value.
    TKBLayout& layout = NewLayout(2);
    format->LoadFromFile(layout, Fixture(QStringLiteral("old13.xml")));
    EXPECT_EQ(layout.KeyboardID(), 4); // no identifier: the old files' model
    EXPECT_EQ(layout.Version(), 522);
    // One-based values taken as zero-based: everything lands one column right, one row down.
    TKey& key = KeyAt(layout, 0, 2, 2);
    EXPECT_EQ(key.Text(), QStringLiteral("Сумма")); // Windows-1251 despite the declaration
    EXPECT_EQ(key.PressCodes()->GetText(), QStringLiteral("+A +Up -A -Up")); // "сканкод" skipped
    // The cell the old program meant stays empty: the reader adds one to each position and makes
    // no correction for this form.
    EXPECT_TRUE(KeyAt(layout, 0, 1, 1).Text().isEmpty());
    ASSERT_EQ(layout.KeyGroups()->Count(), 1);
    // The same shift applies to groups: stored edges of 1, 1, 2, 2 each gain one.
    EXPECT_EQ(layout.KeyGroups()->Items(0)->Rect(), (TCellRect{2, 2, 3, 3}));
    // The key at the last cell falls outside the model and is skipped.
    EXPECT_EQ(logLines.filter(QStringLiteral("keyboard model")),
              QStringList(QStringLiteral(
                  "[ERROR] 1 key of the file is not in the keyboard model and was left out")));
}

// Keys the model does not have are left out and counted in one line, over every layer: a
// line per key flooded the log and the message window.
TEST_F(XmlLayoutTest, KeysTheModelDoesNotHaveAreCountedOnce) {
    QByteArray keys;
    // Row 9 becomes the tenth row, which model 2 lacks, so all 3000 keys fall outside whatever
    // their column is.
    for (int n = 0; n < 3000; ++n)
        keys += QStringLiteral("<Key Column=\"%1\" Row=\"9\" Text=\"x\"/>").arg(n).toUtf8();
    const QByteArray layer =
        "<Layer><Keys><Key Column=\"0\" Row=\"0\" Text=\"kept\"/>" + keys + "</Keys></Layer>";
    TKBLayout& layout = NewLayout(2);
    // LoadError gives the message of a failed load and an empty string on success. Keys that have
    // no place are reported in the log and do not fail the load.
    ASSERT_EQ(LoadError(layout, "<Layout Vesion=\"020A\"><Parameters KeyboardID=\"2\"/><Layers>" +
                                    layer + layer + "</Layers></Layout>"),
              QString());
    // Read from the second layer, to show that the keys left out of the first one did not stop the
    // reading.
    EXPECT_EQ(KeyAt(layout, 1, 1, 1).Text(), QStringLiteral("kept"));
    // The filter takes error lines of every kind, so one extra line would fail the check. Two
    // layers of 3000 keys make the 6000.
    EXPECT_EQ(logLines.filter(QStringLiteral("[ERROR] ")),
              QStringList(QStringLiteral("[ERROR] 6000 keys of the file are not in the keyboard "
                                         "model and were left out")));
}

TEST_F(XmlLayoutTest, TheIsoDeclarationIsRewrittenOnlyInFiles) {
    // The declaration is in upper case, which XML does not accept, and it names an ISO encoding
    // over Windows-1251 bytes. CA is К in Windows-1251 but Ê in ISO 8859-1, so the expected word
    // comes out only if the declaration is replaced before the text is parsed.
    const QByteArray text = QByteArrayLiteral(
        "<?XML VERSION=\"1.0\" ENCODING=\"iso8859-1\" ?><Layout Vesion=\"020A\">"
        "<Parameters KeyboardID=\"2\"/><Layers><Layer><Keys><Key Column=\"0\" Row=\"0\" "
        "Text=\"\xCA\xEB\xE0\xE2\xE8\xF8\xE0\"/></Keys></Layer></Layers></Layout>");
    const QString file = Path(QStringLiteral("iso.xml"));
    WriteFile(file, text);
    TKBLayout& layout = NewLayout(2);
    format->LoadFromFile(layout, file);
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).Text(), QStringLiteral("Клавиша"));
}

// Each case loads one small document into a new layout of model 4 and then runs its own check. The
// documents name model 2, so cells and layer counts in the checks are those of model 2. A new case
// must load without an error; failing documents belong in the tests that compare messages.
TEST_F(XmlLayoutTest, ReadingRules) {
    struct TCase {
        const char* name;
        QByteArray document;
        std::function<void(TKBLayout&)> check;
    };
    // Stops inside the KeyType value, with four elements still open. A case goes on with the
    // number and the closing quote, and must close Key, Keys, Layer and Layers itself.
    const QByteArray key00 = "<Layers><Layer><Keys><Key Column=\"0\" Row=\"0\" KeyType=\"";
    const std::vector<TCase> cases = {
        {"four version digits", Document(" Vesion=\"020A\"", {}),
         [](TKBLayout& l) {
             EXPECT_EQ(l.Version(), 522);
             EXPECT_EQ(l.ProgramVersion(), 522);
         }},
        {"three version digits are two bytes", Document(" Vesion=\"20A\"", {}),
         [](TKBLayout& l) {
             // Digits are taken in pairs from the left: "20A" gives the bytes 20 and 0A, so 0x200A
             // = 8192 + 10 = 8202, and not 0x020A.
             EXPECT_EQ(l.Version(), 8202);
         }},
        {"one version byte", Document(" Vesion=\"03\"", {}),
         [](TKBLayout& l) {
             // A single byte is the high one and the low one becomes zero, so "03" is 0x0300.
             EXPECT_EQ(l.Version(), 0x0300);
         }},
        {"groups repeat a missing value",
         Document({}, "<Groups><Group Top=\"1\" Left=\"2\" Right=\"3\" Bottom=\"4\"/>"
                      "<Group Top=\"0\" Left=\"5\" Right=\"6\"/><Group/></Groups>"),
         [](TKBLayout& l) {
             ASSERT_EQ(l.KeyGroups()->Count(), 3);
             // The second group has no Bottom, so it keeps the 4 of the first, which gives row 5.
             // Its own Left 5, Top 0 and Right 6 give 6, 1 and 7. The third group states nothing
             // and repeats all four edges.
             EXPECT_EQ(l.KeyGroups()->Items(1)->Rect(), (TCellRect{6, 1, 7, 5}));
             EXPECT_EQ(l.KeyGroups()->Items(2)->Rect(), (TCellRect{6, 1, 7, 5}));
         }},
        {"an empty send flag means send",
         Document(" Vesion=\"020A\"", "<Layers><Layer><IButton><SendCode/></IButton>"
                                      "</Layer><Layer><IButton/></Layer></Layers>"),
         [](TKBLayout& l) {
             // A new layout sends the code. Reading an IButton element clears that first, and a
             // SendCode element, even an empty one, sets it again.
             EXPECT_TRUE(l.Layers()->Items(0)->IButton()->SendCode());
             EXPECT_FALSE(l.Layers()->Items(1)->IButton()->SendCode()); // emptied, no flag
         }},
        {"unknown key types are macros",
         Document(" Vesion=\"020A\"", key00 + "12\"/>" + "</Keys></Layer></Layers>"),
         [](TKBLayout& l) {
             EXPECT_EQ(KeyAt(l, 0, 1, 1).KeyType(), ktMacros);
         }},
        {"values are optional",
         Document(" Vesion=\"020A\"",
                  "<Layers><Layer><Keys><Key Column=\"0\" Row=\"0\"><Notes><Note/></Notes>"
                  "<Picture FontName=\"\" FontSize=\"\"/></Key></Keys>"
                  "<KeyLock><Position/></KeyLock></Layer></Layers>"),
         [](TKBLayout& l) {
             TKey& key = KeyAt(l, 0, 1, 1);
             EXPECT_EQ(key.KeyType(), ktNone);
             // A Note without attributes still adds a sound, with P as its note and zeros for
             // duration and volume.
             EXPECT_EQ(key.Notes()->GetText(), QStringLiteral("P;0;0"));
             EXPECT_EQ(key.Picture()->Font(), TFontValue());
             EXPECT_EQ(l.Layers()->Items(0)->KeyLock()->Count(), 1);
         }},
        {"layers beyond the model's are skipped",
         Document(" Vesion=\"020A\"", "<Layers><Layer/><Layer/><Layer/></Layers>"),
         [](TKBLayout& l) {
             // Model 2 has two layers. The third element is passed over and the load still
             // succeeds.
             EXPECT_EQ(l.Layers()->Count(), 2);
         }},
        {"raw bytes read back as raw codes",
         Document(" Vesion=\"020A\"", key00 + "1\"><PressCodes ScanCodes=\"+A E199 -A\"/>"
                                              "</Key></Keys></Layer></Layers>"),
         [](TKBLayout& l) {
             const TScanCodes& codes = *KeyAt(l, 0, 1, 1).PressCodes();
             EXPECT_EQ(codes.GetText(), QStringLiteral("+A E199 -A"));
             EXPECT_EQ(codes.Items(1)->CodeType(), ctRaw);
             // A is pressed as 1C and released as F0 1C, with the raw pair E1 99 between them
             // unchanged. No byte is zero, so the length of the literal is right without being
             // given.
             EXPECT_EQ(codes.GetBytes(), QByteArray("\x1C\xE1\x99\xF0\x1C"));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKBLayout& layout = NewLayout(4);
        // A failed load ends the whole test, since the check would look at a layout that was not
        // filled. An ASSERT inside a check leaves only that lambda.
        ASSERT_EQ(LoadError(layout, c.document), QString());
        c.check(layout);
    }
}

TEST_F(XmlLayoutTest, ReadingRebindsAndKeepsWhatTheFileLeavesOut) {
    TKBLayout& layout = NewLayout(4);
    KeyAt(layout, 0, 3, 3).SetText(QStringLiteral("kept"));
    // Taken before the load, because the same key may sit in another cell of the new model. The
    // number is what finds it again afterwards.
    const int number = KeyAt(layout, 0, 3, 3).Number();
    format->LoadFromText(layout, Document({}, {}));
    EXPECT_EQ(layout.KeyboardID(), 2);
    EXPECT_EQ(layout.Layers()->Count(), 2);
    // Binding to another model carries key content by logical number; the file lists no
    // keys, so nothing overwrites it.
    const TKey* key = layout.Layers()->Items(0)->Keys()->FindByNumber(number);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Text(), QStringLiteral("kept"));
    EXPECT_EQ(layout.Version(), 522);
}

TEST_F(XmlLayoutTest, OnlyADocumentWithoutEnglishParametersIsReadInRussianTags) {
    TKBLayout& layout = NewLayout(2);
    format->LoadFromFile(layout, Fixture(QStringLiteral("russian.xml")));
    // The Russian file loads, yet leaves exactly one such line. The log is cleared next, so that
    // the later check sees just the lines of its own load.
    EXPECT_EQ(logLines.filter(QStringLiteral("[ERROR] Invalid file format")).size(), 1);
    logLines.clear();

    // The English reader's own error reaches the caller.
    EXPECT_EQ(
        LoadError(layout, Document(" Vesion=\"020A\"", "<Layers><Layer><Keys><Key Column=\"x\"/>"
                                                       "</Keys></Layer></Layers>")),
        QStringLiteral("'x' is not a valid integer value"));
    // With English Parameters present, a bad value is no reason to try the Russian tags, so the
    // log has no format error and the caller gets the real cause.
    EXPECT_TRUE(logLines.filter(QStringLiteral("[ERROR]")).isEmpty());

    // As does the Russian reader's, for a Russian document.
    QByteArray russian = ReadFile(Fixture(QStringLiteral("russian.xml")));
    // Works on the raw bytes and needs this exact text in the fixture: with another number there,
    // nothing is replaced and the load succeeds. KeyboardID is in Latin letters even among Russian
    // tags.
    russian.replace("KeyboardID=\"4\"", "KeyboardID=\"77\"");
    EXPECT_EQ(LoadError(layout, russian),
              QStringLiteral("Keyboard description not found, ID=\"77\""));
}

TEST_F(XmlLayoutTest, AStreamIsReadFromItsPosition) {
    TKBLayout& layout = NewLayout(4);
    QByteArray data = "skipped" + ReadFile(Fixture(QStringLiteral("russian.xml")));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // "skipped" is seven bytes. A reader that went back to the start would meet text before the
    // XML declaration and fail.
    buffer.seek(7);
    format->LoadFromStream(layout, buffer);
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).Text(), QStringLiteral("Итог"));
}

TEST_F(XmlLayoutTest, ExpandsInternalEntitiesAndRefusesExternalOnes) {
    const QByteArray body = "<Layers><Layer><Keys><Key Column=\"0\" Row=\"0\" Text=\"&t;\" "
                            "KeyType=\"1\"><PressCodes ScanCodes=\"&s;\"/></Key></Keys>"
                            "</Layer></Layers>";
    // Both entities are used inside attribute values. The bytes of t are Windows-1251 for "Итог",
    // so entity text has to follow the document's encoding as well.
    const QByteArray internal = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><!DOCTYPE "
                                "Layout [<!ENTITY s \"+A -A\"><!ENTITY t \"\xC8\xF2\xEE\xE3\">]>"
                                "<Layout Vesion=\"020A\"><Parameters KeyboardID=\"2\"/>" +
                                body + "</Layout>";
    TKBLayout& layout = NewLayout(2);
    format->LoadFromText(layout, internal);
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).PressCodes()->GetText(), QStringLiteral("+A -A"));
    EXPECT_EQ(KeyAt(layout, 0, 1, 1).Text(), QStringLiteral("Итог"));

    QByteArray external = internal;
    external.replace("<!ENTITY s \"+A -A\">", "<!ENTITY s SYSTEM \"file:///etc/hostname\">");
    const QString path = Path(QStringLiteral("external.xml"));
    WriteFile(path, external);
    const QString reason = QStringLiteral(
        "The external entity \"s\" was refused: \"file:///etc/hostname\" lies outside the "
        "document and is never read (line 1)");
    TKBLayout& refused = NewLayout(2);
    EXPECT_EQ(LoadError(refused, external), QStringLiteral("Xml document read error\r\n") + reason);
    // A layout file is parsed from its bytes, as the clipboard text is.
    try {
        format->LoadFromFile(refused, path);
        ADD_FAILURE() << "a file with an external entity loaded";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Xml document read error\r\n") + reason);
    }
    EXPECT_TRUE(KeyAt(refused, 0, 1, 1).PressCodes()->IsEmpty());
    // A successful load from a file sets FileName. A failed one must leave it empty, or the layout
    // would seem to belong to a file it was not read from.
    EXPECT_TRUE(refused.FileName().isEmpty());
}
