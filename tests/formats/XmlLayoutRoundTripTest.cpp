// Saving and reading back through the XML layout format: what the file keeps, how it is
// written, and the few things it does not keep.
#include "../model/GridKeyboard.h"
#include "XmlLayoutFixture.h"
#include "XmlLayoutSamples.h"
#include "formats/BinLayout30.h"
#include "formats/XmlLayoutRus.h"
#include "keyboards/XmlCodeTables.h"
#include "model/CodeTable.h"
#include "model/LayoutDiff.h"

#include <QBuffer>
#include <QScopeGuard>
#include <functional>
#include <string>

namespace {

QString Str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Takes the codec by its base class, so the English and the Russian writer can both be used. The
// bytes come from the stream form, which has no line breaks between tags.
QByteArray SaveWith(TKBLayoutFormat& codec, TKBLayout& layout) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    codec.SaveToStream(layout, buffer);
    return buffer.data();
}

} // namespace

// The layout is dumped to lines of text once, and each copy, by file, by text and by Russian tags,
// must give the same dump. A field that FillEveryField or DumpLayout does not cover is not tested
// here, so extend both when the model gains one.
TEST_F(XmlLayoutTest, EveryFieldSurvivesFileClipboardAndRussianTags) {
    TKBLayout& original = NewLayout(5);
    FillEveryField(original);
    const QStringList expected = DumpLayout(original);
    // Guards the comparisons below: two nearly empty dumps would be equal and prove nothing.
    ASSERT_GT(expected.size(), 3500);

    const QString file = Path(QStringLiteral("layout.xml"));
    format->SaveToFile(original, file);
    // Saving to a file ties the layout to that file and clears its modified state.
    EXPECT_EQ(original.FileName(), file);
    EXPECT_FALSE(original.IsModified());
    TKBLayout& fromFile = NewLayout(2); // loading rebinds to the file's model
    format->LoadFromFile(fromFile, file);
    EXPECT_EQ(DumpLayout(fromFile), expected);
    // A new layout is written as 020A, so 0x020B here shows that the version was carried by the
    // file.
    EXPECT_EQ(fromFile.ProgramVersion(), 0x020B);
    EXPECT_EQ(fromFile.FileName(), file);
    EXPECT_FALSE(fromFile.IsModified());

    TKBLayout& fromText = NewLayout(5);
    format->LoadFromText(fromText, format->SaveToText(original));
    EXPECT_EQ(DumpLayout(fromText), expected);
    // Text has no file behind it, so this load leaves FileName empty, unlike the one above.
    EXPECT_TRUE(fromText.FileName().isEmpty());

    // The Russian codec writes what it reads, which exercises every Russian tag.
    TXmlLayoutRus russian(format);
    const QByteArray russianText = SaveWith(russian, original);
    EXPECT_TRUE(russianText.contains("<\xD0\xE0\xF1\xEA\xEB\xE0\xE4\xEA\xE0 ")); // Раскладка
    TKBLayout& fromRussian = NewLayout(5);
    // Read through the English codec on purpose: it has to recognise the Russian document and hand
    // it on, as it does for a file the user opens.
    format->LoadFromText(fromRussian, russianText);
    EXPECT_EQ(DumpLayout(fromRussian), expected);
}

// Compares the start and the end of the document letter by letter, so the order of elements and
// attributes is part of what is tested. Changing the order in the writer means changing the
// expected text here.
TEST_F(XmlLayoutTest, WritesTheDocumentInTheFileOrder) {
    TKBLayout& layout = NewLayout(2); // no reader, no key lock
    // Cell (2, 1) is the second key in the file and is written as Column="1" Row="0".
    TKey& key = *layout.Layers()->Items(0)->KeyByPos(2, 1);
    key.SetKeyType(ktMacros);
    key.SetText(QStringLiteral("Total"));
    key.SetRepeatKey(true);
    key.PressCodes()->SetText(QStringLiteral("+A"));
    key.Notes()->SetText(QStringLiteral("C1;10;5"));
    // The rectangle is left 3, top 4, right 5, bottom 6. Each edge is written one lower and Top
    // comes first, which gives Top="3" Left="2" Right="4" Bottom="5".
    layout.KeyGroups()->Add()->SetRect(TCellRect{3, 4, 5, 6});
    // Latin-1 turns each byte into one character, so the comparison works on the written bytes
    // without decoding them.
    const QString text = QString::fromLatin1(format->SaveToText(layout));

    // The first key is untouched: its empty text, codes and sounds are left out, but its position,
    // type and picture are written with their defaults. The second key has press codes only, so no
    // release element follows them.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Layout Vesion=\"020A\">"
        "<Parameters KeyboardID=\"2\" STop=\"0\" SLeft=\"0\" SRight=\"0\" SBottom=\"0\"/>"
        "<Layers><Layer><Keys><Key Column=\"0\" Row=\"0\" RepeatEnabled=\"0\" KeyType=\"0\">"
        "<Picture BackgroundColor=\"00FFFFFF\" TextOrientation=\"0\" FontFixels=\"96\" "
        "FontCharset=\"1\" FontColor=\"00000000\" FontHeight=\"-11\" FontName=\"MS Sans Serif\" "
        "FontSize=\"8\" FontStyle=\"0\"/></Key>"
        "<Key Column=\"1\" Row=\"0\" Text=\"Total\" RepeatEnabled=\"1\" KeyType=\"1\">"
        "<PressCodes ScanCodes=\"+A\"/><Notes><Note Number=\"1\" Note=\"25\" Duration=\"10\" "
        "Volume=\"5\"/></Notes><Picture ")))
        << text.left(900).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "</Keys></Layer></Layers><Groups><Group Top=\"3\" Left=\"2\" Right=\"4\" Bottom=\"5\"/>"
        "</Groups></Layout>\n")))
        << text.right(300).toStdString();
    // Empty sections are left out; a model without reader gets no reader section.
    for (const char* section : {"<MSR", "<KeyLock", "<ScrollWheel", "<IButton"})
        EXPECT_FALSE(text.contains(QLatin1String(section))) << section;
}

TEST_F(XmlLayoutTest, WritesSectionsOfAModelWithReader) {
    TKBLayout& layout = NewLayout(4);
    TLayer& layer = *layout.Layers()->Items(1);
    // Positions are indexed from zero and numbered from one in the file, so Items(3) is
    // Number="4".
    layer.KeyLock()->Items(3)->SetLockEnabled(true);
    layer.IButton()->RegKeys()->Add()->SetNumber(QByteArrayLiteral("\x01\xA2"));
    layer.ScrollWheel()->DoubleClick()->Codes()->SetText(QStringLiteral("+B -B"));
    const QString text = QString::fromLatin1(format->SaveToText(layout));

    // The reader section is written for every layer, with all three tracks.
    EXPECT_EQ(text.count(QStringLiteral("<MSR SendEnter=\"0\" StopOnError=\"0\" "
                                        "LightIndication=\"1\"><Track1 Enabled=\"1\"/>"
                                        "<Track2 Enabled=\"1\"/><Track3 Enabled=\"1\"/></MSR>")),
              2);
    // A key lock with one position set is written whole.
    EXPECT_EQ(text.count(QStringLiteral("<Position ")), 4);
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<Position Number=\"4\" PositionType=\"0\" LockEnabled=\"1\" NCREmulation=\"0\" "
        "NixdorfEmulation=\"0\"/></KeyLock>")));
    // Once one wheel action is set, all four elements are written, the empty ones too. SendCode
    // has to be there with its default 1, because an IButton element without it is read as "do not
    // send".
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<ScrollWheel><ScrollUp/><ScrollDown/><SingleClick/><DoubleClick><Codes "
        "ScanCodes=\"+B "
        "-B\"/></DoubleClick></ScrollWheel><IButton><DefKey><Number></Number></DefKey>"
        "<RegKeys><IButtonKey><Number>01A2</Number></IButtonKey></RegKeys>"
        "<SendCode>1</SendCode></IButton></Layer>")));
    // The first layer's key lock still holds its defaults and is left out, so the section appears
    // once for two layers.
    EXPECT_EQ(text.count(QStringLiteral("<KeyLock>")), 1);
}

// A file gets CR LF between all tags, while the stream form has a single LF after the declaration
// and at its end. The last check shows that the breaks add nothing to the layout that is read.
TEST_F(XmlLayoutTest, FilesBreakLinesBetweenTagsAndStreamsDoNot) {
    TKBLayout& layout = NewLayout(2);
    const QString file = Path(QStringLiteral("lines.xml"));
    format->SaveToFile(layout, file);
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Layout "));
    EXPECT_FALSE(bytes.contains("><"));
    EXPECT_FALSE(format->SaveToText(layout).contains("\r\n"));

    TKBLayout& fromFile = NewLayout(2);
    format->LoadFromFile(fromFile, file);
    TKBLayout& fromText = NewLayout(2);
    format->LoadFromText(fromText, format->SaveToText(layout));
    EXPECT_EQ(DumpLayout(fromFile), DumpLayout(fromText));
}

TEST_F(XmlLayoutTest, WhatTheFileDoesNotKeep) {
    TKBLayout& layout = NewLayout(4);
    TKey& key = *layout.Layers()->Items(0)->KeyByPos(1, 1);
    key.PressCodes()->SetText(QStringLiteral("+A"));
    key.ReleaseCodes()->SetText(QStringLiteral("-A"));
    key.SetKeyType(ktGo2);
    const QByteArray text = format->SaveToText(layout);
    // The writer still puts the codes of a layer switch into the document. It is the reader that
    // drops them, as the empty sequences below show.
    EXPECT_TRUE(text.contains("ScanCodes=\"+A\""));

    TKBLayout& loaded = NewLayout(4);
    format->LoadFromText(loaded, text);
    TKey& loadedKey = *loaded.Layers()->Items(0)->KeyByPos(1, 1);
    EXPECT_EQ(loadedKey.KeyType(), ktGo2);
    EXPECT_TRUE(loadedKey.PressCodes()->IsEmpty());
    EXPECT_TRUE(loadedKey.ReleaseCodes()->IsEmpty());
}

// A section is left out of the file only while it holds what reading the file without it
// gives: each field set alone to another value than a new layout's is written and read back,
// through a file and through the clipboard's text, and the layout comparison sees it.
TEST_F(XmlLayoutTest, EverySectionFieldOtherThanItsDefaultIsKept) {
    // One change to one layer of a new layout. The model matters: 5 has the reader, key lock and
    // iButton, while 2 is for sections that the model itself does not have.
    struct Case {
        const char* name;
        int model;
        std::function<void(TLayer&)> set;
    };
    // These helpers are captured by reference in the cases below, so they must be declared before
    // the table and live as long as it does.
    const auto codes = [](TScanCodes* target) {
        target->SetText(QStringLiteral("+B -B"));
    };
    const auto sound = [](TNotes* target) {
        target->SetText(QStringLiteral("C1;10;5"));
    };
    const auto track = [](TLayer& layer, int index) {
        return layer.MSR()->Tracks()->Items(index);
    };
    const auto position = [](TLayer& layer) {
        return layer.KeyLock()->Items(1);
    };
    // A new layout has no registered keys, so each case that needs one adds it here. The pointer
    // returned lets the case change one more field of that key.
    const auto regKey = [](TLayer& layer) {
        TIButtonKey* key = layer.IButton()->RegKeys()->Add();
        key->SetNumberHex(QStringLiteral("0A0B"));
        return key;
    };
    const Case cases[] = {
        {"reader: send ENTER", 5,
         [](TLayer& l) {
             l.MSR()->SetSendEnter(true);
         }},
        {"reader: stop on error", 5,
         [](TLayer& l) {
             l.MSR()->SetLockOnErr(true);
         }},
        {"reader: light indication", 5,
         [](TLayer& l) {
             // The default is on, so the change has to be to off. Setting true would leave the
             // layout equal to a new one and fail the first comparison.
             l.MSR()->SetLightIndication(false);
         }},
        {"reader: sound", 5,
         [&](TLayer& l) {
             sound(l.MSR()->Notes());
         }},
        {"reader: track 1 enabled", 5,
         [&](TLayer& l) {
             track(l, 0)->SetEnabled(false);
         }},
        {"reader: track 2 prefix", 5,
         [&](TLayer& l) {
             codes(track(l, 1)->Prefix());
         }},
        {"reader: track 3 suffix", 5,
         [&](TLayer& l) {
             codes(track(l, 2)->Suffix());
         }},
        {"reader of a model without one", 2,
         [](TLayer& l) {
             // The section is written by its content and not by the model: for model 2 a reader at
             // its defaults is left out, but this one has to be kept.
             l.MSR()->SetSendEnter(true);
         }},
        {"key lock: action", 5,
         [&](TLayer& l) {
             position(l)->SetPosType(ptGo3);
         }},
        {"key lock: codes", 5,
         [&](TLayer& l) {
             codes(position(l)->Codes());
         }},
        {"key lock: sound", 5,
         [&](TLayer& l) {
             sound(position(l)->Notes());
         }},
        {"key lock: keyboard lock", 5,
         [&](TLayer& l) {
             position(l)->SetLockEnabled(true);
         }},
        {"key lock: NCR", 5,
         [&](TLayer& l) {
             position(l)->SetNcrEmulation(true);
         }},
        {"key lock: Nixdorf", 5,
         [&](TLayer& l) {
             position(l)->SetNixdorfEmulation(true);
         }},
        {"key lock: fewer positions", 5,
         [](TLayer& l) {
             l.KeyLock()->SetCount(3);
         }},
        {"key lock: no positions", 5,
         [](TLayer& l) {
             // An empty key lock must not be treated as a missing section, because reading a file
             // without the section leaves the positions of the model in place.
             l.KeyLock()->SetCount(0);
         }},
        {"key lock of a model without one", 2,
         [](TLayer& l) {
             // The opposite of the case above: model 2 starts with no positions, so a single one,
             // even at its defaults, is a difference to keep.
             l.KeyLock()->SetCount(1);
         }},
        {"wheel: scroll up codes", 5,
         [&](TLayer& l) {
             codes(l.ScrollWheel()->ScrollUp()->Codes());
         }},
        {"wheel: scroll down sound", 5,
         [&](TLayer& l) {
             sound(l.ScrollWheel()->ScrollDown()->Notes());
         }},
        {"wheel: single click codes", 5,
         [&](TLayer& l) {
             codes(l.ScrollWheel()->SingleClick()->Codes());
         }},
        {"wheel: double click sound", 5,
         [&](TLayer& l) {
             sound(l.ScrollWheel()->DoubleClick()->Notes());
         }},
        {"iButton: search mode", 5,
         [](TLayer& l) {
             // Sending the code is the default, so false forces the section to be written although
             // nothing else in it is set.
             l.IButton()->SetSendCode(false);
         }},
        {"iButton: sound", 5,
         [&](TLayer& l) {
             sound(l.IButton()->Notes());
         }},
        {"iButton: prefix", 5,
         [&](TLayer& l) {
             codes(l.IButton()->Prefix());
         }},
        {"iButton: suffix", 5,
         [&](TLayer& l) {
             codes(l.IButton()->Suffix());
         }},
        {"iButton: default key action", 5,
         [](TLayer& l) {
             l.IButton()->DefKey()->SetCodeType(ctGo2);
         }},
        {"iButton: default key codes", 5,
         [&](TLayer& l) {
             codes(l.IButton()->DefKey()->Codes());
         }},
        {"iButton: default key sound", 5,
         [&](TLayer& l) {
             sound(l.IButton()->DefKey()->Notes());
         }},
        {"iButton: default key number", 5,
         [](TLayer& l) {
             l.IButton()->DefKey()->SetNumberHex(QStringLiteral("0C"));
         }},
        {"iButton: registered key", 5,
         [&](TLayer& l) {
             regKey(l);
         }},
        {"iButton: registered key action", 5,
         [&](TLayer& l) {
             regKey(l)->SetCodeType(ctGo4);
         }},
        {"iButton: registered key codes", 5,
         [&](TLayer& l) {
             codes(regKey(l)->Codes());
         }},
        {"iButton: registered key sound", 5,
         [&](TLayer& l) {
             sound(regKey(l)->Notes());
         }},
    };
    for (const Case& c : cases) {
        // Each change is made on either layer in turn, so a section written or read for the wrong
        // layer shows up as a difference.
        for (const int layerIndex : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", layer " + std::to_string(layerIndex + 1));
            const TKBLayout& fresh = NewLayout(c.model);
            TKBLayout& changed = NewLayout(c.model);
            c.set(*changed.Layers()->Items(layerIndex));
            // This must hold first. If the comparison did not see the change, the empty results
            // below would pass even with the field lost.
            ASSERT_FALSE(CompareLayouts(fresh, changed).empty()) << "the comparison misses it";

            const QString file = Path(QStringLiteral("section.xml"));
            format->SaveToFile(changed, file);
            TKBLayout& fromFile = NewLayout(c.model);
            format->LoadFromFile(fromFile, file);
            // Nothing is reported when the lists are equal. Otherwise every difference becomes a
            // failure of its own, with the case and layer from the trace.
            for (const TLayoutDifference& difference : CompareLayouts(changed, fromFile))
                ADD_FAILURE() << "file: " << difference.Text().toStdString();

            const QByteArray text = format->SaveToText(changed);
            TKBLayout& fromText = NewLayout(c.model);
            format->LoadFromText(fromText, text);
            for (const TLayoutDifference& difference : CompareLayouts(changed, fromText))
                ADD_FAILURE() << "clipboard: " << difference.Text().toStdString();
            // Writing what was read must give the same bytes, which also catches a value that the
            // comparison ignores but the writer does not.
            EXPECT_EQ(format->SaveToText(fromText), text) << "XML to XML";
        }
    }
}

TEST_F(XmlLayoutTest, ALayoutOfVersionZeroIsWrittenInTheCurrentVersion) {
    // Version 0 announces the legacy sequence elements; the text form written must not be
    // read as such, or every sequence would be lost on reopening.
    TKBLayout& layout = NewLayout(2);
    // Zero is the one value replaced when saving here: the document says 020A, while the 0x020B in
    // the first test goes out unchanged.
    layout.SetVersion(0);
    TKey& key = *layout.Layers()->Items(0)->KeyByPos(1, 1);
    key.SetKeyType(ktMacros);
    key.PressCodes()->SetText(QStringLiteral("+LShift +A"));
    const QByteArray text = format->SaveToText(layout);
    EXPECT_TRUE(text.contains("<Layout Vesion=\"020A\">"));
    TKBLayout& loaded = NewLayout(2);
    format->LoadFromText(loaded, text);
    EXPECT_EQ(loaded.Layers()->Items(0)->KeyByPos(1, 1)->PressCodes()->GetText(),
              QStringLiteral("+LShift +A"));
}

TEST_F(XmlLayoutTest, FormatDescription) {
    EXPECT_EQ(format->GetFilter(), QStringLiteral("Tastix layout (*.xml)|*.xml"));
    // The high byte decides: 0x0200 and 0x02FF are the two ends of the accepted range, and the
    // other two values lie just outside it. Loading does not depend on this answer, as a document
    // with version 0x0300 is read without error.
    EXPECT_TRUE(format->IsVersionSupported(0x0200));
    EXPECT_TRUE(format->IsVersionSupported(0x02FF));
    EXPECT_FALSE(format->IsVersionSupported(0x01FF));
    EXPECT_FALSE(format->IsVersionSupported(0x0300));
}

// The expected files hold Windows-1251 bytes: "Клавиша один" is CA EB E0 E2 E8 F8 E0 20 EE E4
// E8 ED, Ё A8, € 88, № B9, « AB, » BB; the check mark has no byte and is &#x2713;.
TEST_F(XmlLayoutTest, WritesCyrillicAsWindows1251BytesInBothTagSets) {
    TKeyboard& model = *keyboards.Add();
    FillKeyboard(model, 2, 1, 1);
    // The model needs its ID before NewLayout(90) looks it up. It also has to stay registered for
    // the loads below, because the fixtures name model 90 and an unknown ID fails the load.
    model.SetID(90);
    TKBLayout& layout = NewLayout(90);
    TKey& first = *layout.Layers()->Items(0)->KeyByPos(1, 1);
    first.SetKeyType(ktMacros);
    first.SetText(Str("Клавиша один"));
    first.PressCodes()->SetText(QStringLiteral("+A -A"));
    TKeyPicture& picture = *first.Picture();
    picture.SetText(Str("Итого: 5 € № «Ёж»"));
    // The font is changed in a copy, so it has no effect on the picture until SetFont puts it
    // back.
    TFontValue font = picture.Font();
    font.Charset = 204;
    font.SetName(Str("Таймс Кириллица"));
    picture.SetFont(font);
    layout.Layers()->Items(0)->KeyByPos(2, 1)->SetText(Str("Выход ✓"));
    const QStringList expected = DumpLayout(layout);

    TXmlLayoutRus russian(format);
    const struct {
        TKBLayoutFormat* writer;
        QString file;
    } tagSets[] = {{format, QStringLiteral("cyrillic-english.xml")},
                   {&russian, QStringLiteral("cyrillic-russian.xml")}};
    for (const auto& tagSet : tagSets) {
        SCOPED_TRACE(tagSet.file.toStdString());
        const QString path = Path(tagSet.file);
        tagSet.writer->SaveToFile(layout, path);
        const QByteArray bytes = ReadFile(path);
        // The whole file is compared, line breaks and attribute order included. A wanted change in
        // what is written needs both expected files renewed.
        EXPECT_EQ(bytes, ReadFile(Fixture(tagSet.file)));
        EXPECT_TRUE(bytes.contains("\xCA\xEB\xE0\xE2\xE8\xF8\xE0 \xEE\xE4\xE8\xED\""));
        EXPECT_TRUE(bytes.contains(" &#x2713;\""));

        TKBLayout& loaded = NewLayout(2);
        // Loads the expected file and not the one just written, so reading is tested apart from
        // writing. Both tag sets go through the English codec.
        format->LoadFromFile(loaded, Fixture(tagSet.file));
        EXPECT_EQ(DumpLayout(loaded), expected);
    }
}

// Every code name of the shipped and the built-in tables on a key of its own: far more than
// one sequence's 255 bytes of distinct codes in one document, which must open again from the
// file, from the clipboard and through the binary image.
TEST_F(XmlLayoutTest, EveryCodeNameSurvivesFileClipboardAndImage) {
    TCodeTables shipped;
    TXmlCodeTables(TLogFile::Instance())
        .LoadFromFile(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/Keydefs/Keydefs.xml"), shipped);
    TCodeTable merged;
    merged.Merge(shipped);
    // The merged table is installed for the whole program and only its address is handed over, so
    // it must outlive its use. The guard is declared after it and therefore runs first, which
    // removes the table before it is destroyed, even when an ASSERT ends the test early.
    InstallMergedCodeTable(&merged);
    const auto restore = qScopeGuard([] { InstallMergedCodeTable(nullptr); });
    TCodeTables builtIn;
    builtIn.LoadDefaults();
    QStringList names;
    for (const TCodeTables* tables : {&shipped, &builtIn})
        for (int t = 0; t < tables->Count(); ++t)
            for (int i = 0; i < tables->Items(t)->Codes().Count(); ++i)
                names.append(tables->Items(t)->Codes().Items(i)->Text());
    // The shipped and built-in tables may share names. A repeated name would use up a second key
    // and test nothing new.
    names.removeDuplicates();

    TKBLayout& original = NewLayout(5);
    qsizetype distinctBytes = 0;
    int next = 0;
    // Both loops stop when the names run out. next moves on only when a key has taken a name, so
    // it ends as the number of names placed.
    for (int l = 0; l < original.Layers()->Count() && next < names.size(); ++l) {
        const TKeys& keys = *original.Layers()->Items(l)->Keys();
        for (int k = 0; k < keys.Count() && next < names.size(); ++k, ++next) {
            TKey& key = *keys.Items(k);
            key.SetKeyType(ktMacros);
            // The press holds the make code and the release the break code of the same name, so
            // both byte forms of each name are tested.
            key.PressCodes()->SetText(QLatin1Char('+') + names[next]);
            key.ReleaseCodes()->SetText(QLatin1Char('-') + names[next]);
            distinctBytes +=
                key.PressCodes()->GetBytes().size() + key.ReleaseCodes()->GetBytes().size();
        }
    }
    // If the names outnumber the keys of all layers, the rest would be left untested without
    // notice, so the test stops here instead.
    ASSERT_EQ(next, names.size()) << "more names than keys";
    ASSERT_GT(distinctBytes, 255);

    const QString file = Path(QStringLiteral("codes.xml"));
    format->SaveToFile(original, file);
    TKBLayout& fromFile = NewLayout(5);
    format->LoadFromFile(fromFile, file);
    TKBLayout& fromText = NewLayout(5);
    // Saved from the copy read from the file and not from the original, so the steps form a chain
    // and a loss in either one shows in the comparison.
    format->LoadFromText(fromText, format->SaveToText(fromFile));
    for (const TKBLayout* copy : {&fromFile, &fromText})
        for (const TLayoutDifference& difference : CompareLayouts(original, *copy))
            ADD_FAILURE() << difference.Text().toStdString();

    // The chain goes on from the text copy through the binary image and once more through XML. The
    // last comparison is made with dsImage30, since the layout has passed through the image by
    // then.
    TBinLayout30 image(&registry);
    TKBLayout& fromImage = NewLayout(5);
    image.LoadFromText(fromImage, image.SaveToText(fromText));
    TKBLayout& final = NewLayout(5);
    format->LoadFromText(final, format->SaveToText(fromImage));
    for (const TLayoutDifference& difference : CompareLayouts(original, final, dsImage30))
        ADD_FAILURE() << difference.Text().toStdString();
}
