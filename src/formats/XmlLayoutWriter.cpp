/*
 * Turns a layout into an XML tree inside a TXmlParser, naming elements and attributes from one tag
 * set or from the names both sets share. Write starts a fresh document and works down from the
 * parameters through the layers to keys, sections, codes and notes, then adds the groups. Each
 * method fills an item that its caller has just added, so the order of calls is the order of
 * elements in the document. The layout is only read, and saving the finished tree is left to the
 * caller through the parser.
 */
#include "formats/XmlLayoutWriter.h"

#include "formats/XmlLayoutTags.h"
#include "formats/XmlParser.h"
#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "model/Layers.h"
#include "model/PictureStream.h"

namespace N = XmlLayoutNames;

namespace {

QString Int(int value) {
    return QString::number(value);
}

QString Bool(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The whole 32-bit value, so that system colours keep their highest bit.
QString Color(quint32 color) {
    // Eight digits are filled from the last to the first, one for each four bits, so leading zeros
    // stay: 0xFF gives "000000FF" and 0x80000005 gives "80000005". The index has to be signed for
    // the loop to end after position 0.
    QString text(8, Qt::Uninitialized);
    for (qsizetype i = 7; i >= 0; --i, color >>= 4)
        text[i] = QLatin1Char("0123456789ABCDEF"[color & 0xF]);
    return text;
}

} // namespace

void TXmlLayoutWriter::Write(TXmlParser& parser) const {
    parser.Clear();
    parser.NewDocument(tags_.Layout);
    // The root is fetched only after NewDocument, which replaces the root item; a reference taken
    // earlier would dangle.
    TXmlItem& root = *parser.Root();
    // Version 0 announces the legacy sequence elements; this writer stores the text form,
    // so such a layout is written with the version that form belongs to.
    const quint16 version = layout_.Version() ? layout_.Version() : TKBLayout::DefaultVersion;
    // The version is four hexadecimal digits in upper case, padded with zeros: 0x10A is stored as
    // "010A".
    root.Params().SetValues(N::Vesion,
                            QStringLiteral("%1").arg(version, 4, 16, QLatin1Char('0')).toUpper());
    WriteParameters(root);
    const TLayers& layers = *layout_.Layers();
    if (layers.Count() > 0) {
        TXmlItem* item = root.Add(tags_.Layers);
        for (int i = 0; i < layers.Count(); ++i)
            WriteLayer(*item->Add(tags_.Layer), *layers.Items(i));
    }
    WriteGroups(root);
}

void TXmlLayoutWriter::WriteParameters(TXmlItem& root) const {
    // This element is written for every layout, because the reader takes a root without it for a
    // document that is no layout of the tag set.
    TXmlItemParams& params = root.Add(tags_.Parameters)->Params();
    const TCellRect& selection = layout_.Selection();
    params.SetValues(N::KeyboardID, Int(layout_.KeyboardID()));
    // The selection goes out with the numbers the layout holds, unlike groups and keys, which are
    // shifted by one.
    params.SetValues(N::STop, Int(selection.Top));
    params.SetValues(N::SLeft, Int(selection.Left));
    params.SetValues(N::SRight, Int(selection.Right));
    params.SetValues(N::SBottom, Int(selection.Bottom));
}

void TXmlLayoutWriter::WriteGroups(TXmlItem& root) const {
    const TKeyGroups& groups = *layout_.KeyGroups();
    if (groups.Count() == 0)
        return;
    TXmlItem* item = root.Add(tags_.Groups);
    for (int i = 0; i < groups.Count(); ++i) {
        const TKeyGroup& group = *groups.Items(i);
        TXmlItemParams& params = item->Add(tags_.Group)->Params();
        // Group edges count from 1 in the model and from 0 in the file, so a group over columns 1
        // to 3 is stored with Left 0 and Right 2. The reader has to add the one back.
        params.SetValues(N::Top, Int(group.Top() - 1));
        params.SetValues(N::Left, Int(group.Left() - 1));
        params.SetValues(N::Right, Int(group.Right() - 1));
        params.SetValues(N::Bottom, Int(group.Bottom() - 1));
    }
}

void TXmlLayoutWriter::WriteLayer(TXmlItem& item, const TLayer& layer) const {
    const TKeys& keys = *layer.Keys();
    if (keys.Count() > 0) {
        TXmlItem* keysItem = item.Add(tags_.Keys);
        for (int i = 0; i < keys.Count(); ++i)
            WriteKey(*keysItem->Add(tags_.Key), *keys.Items(i));
    }
    // A section is left out only when it holds what reading the file gives without it.
    if (layout_.HasReader() || !layer.MSR()->IsDefault())
        WriteMSR(*item.Add(N::MSR), *layer.MSR());
    // What counts as a default key lock depends on the keyboard model's key positions, so the
    // keyboard is asked here. The same lock may be written for one model and left out for another.
    if (!layer.KeyLock()->IsDefault(layout_.Keyboard().KeyPos()))
        WriteKeyLock(*item.Add(N::KeyLock), *layer.KeyLock());
    if (!layer.ScrollWheel()->IsEmpty())
        WriteScrollWheel(*item.Add(N::ScrollWheel), *layer.ScrollWheel());
    if (!layer.IButton()->IsDefault())
        WriteIButton(*item.Add(N::IButton), *layer.IButton());
}

void TXmlLayoutWriter::WriteKey(TXmlItem& item, const TKey& key) const {
    TXmlItemParams& params = item.Params();
    // Column and row count from 0 in the file and from 1 in the model: the key at column 1, row 1
    // is stored as 0, 0. The position is what identifies the key, as no other number is written.
    params.SetValues(tags_.Column, Int(key.Col() - 1));
    params.SetValues(tags_.Row, Int(key.Row() - 1));
    if (!key.Text().isEmpty())
        params.SetValues(tags_.KeyText, key.Text());
    // Unlike the text, the repeat flag is written when it is off too, so a missing attribute never
    // stands for "off" in files from here.
    params.SetValues(tags_.RepeatEnabled, Bool(key.RepeatKey()));
    params.SetValues(tags_.KeyType, Int(key.KeyType()));
    WriteCodes(item, tags_.PressCodes, *key.PressCodes());
    WriteCodes(item, tags_.ReleaseCodes, *key.ReleaseCodes());
    WriteNotes(item, tags_.SectionNotes, *key.Notes());
    // The picture element is added even for a key without an image, since it also carries the
    // colours, caption orientation and font.
    WritePicture(*item.Add(N::Picture), *key.Picture());
}

void TXmlLayoutWriter::WriteMSR(TXmlItem& item, const TMSR& msr) const {
    TXmlItemParams& params = item.Params();
    params.SetValues(tags_.SendEnter, Bool(msr.SendEnter()));
    params.SetValues(tags_.StopOnError, Bool(msr.LockOnErr()));
    params.SetValues(N::LightIndication, Bool(msr.LightIndication()));
    // The loop below indexes this array up to TMSR::TrackCount, so a further track needs a further
    // name here and in the tag set.
    const QString* trackNames[] = {&tags_.Track1, &tags_.Track2, &tags_.Track3};
    for (int i = 0; i < TMSR::TrackCount; ++i) {
        TXmlItem* trackItem = item.Add(*trackNames[i]);
        // A reader always holds three tracks; should one be missing, it reads back as new.
        if (i >= msr.Tracks()->Count()) {
            trackItem->Params().SetValues(tags_.Enabled, Bool(true));
            continue;
        }
        const TMSRTrack& track = *msr.Tracks()->Items(i);
        trackItem->Params().SetValues(tags_.Enabled, Bool(track.Enabled()));
        WriteCodes(*trackItem, tags_.TrackPrefix, *track.Prefix());
        WriteCodes(*trackItem, tags_.TrackSuffix, *track.Suffix());
    }
    WriteNotes(item, tags_.SectionNotes, *msr.Notes());
}

void TXmlLayoutWriter::WriteKeyLock(TXmlItem& item, const TKeyLock& keyLock) const {
    for (int i = 0; i < keyLock.Count(); ++i) {
        const TKeyPosition& position = *keyLock.Items(i);
        TXmlItem* positionItem = item.Add(tags_.Position);
        TXmlItemParams& params = positionItem->Params();
        // Positions are numbered from 1 in the order the lock holds them, so the first has Number
        // 1.
        params.SetValues(tags_.Number, Int(i + 1));
        params.SetValues(tags_.PositionType, Int(position.PosType()));
        params.SetValues(tags_.LockEnabled, Bool(position.LockEnabled()));
        params.SetValues(tags_.NCREmulation, Bool(position.NcrEmulation()));
        params.SetValues(N::NixdorfEmulation, Bool(position.NixdorfEmulation()));
        // Here the element and its attribute share one name: the codes sit in a ScanCodes
        // attribute of a ScanCodes element.
        WriteCodes(*positionItem, tags_.ScanCodes, *position.Codes());
        WriteNotes(*positionItem, tags_.SectionNotes, *position.Notes());
    }
}

void TXmlLayoutWriter::WriteScrollWheel(TXmlItem& item, const TScrollWheel& wheel) const {
    // The pairs keep pointers to the shared names and the wheel's items, so nothing is copied. All
    // four action elements are written once the wheel has anything at all; an action without notes
    // and codes becomes an empty element.
    const std::pair<const QString*, const TWheelItem*> actions[] = {
        {&N::ScrollUp, wheel.ScrollUp()},
        {&N::ScrollDown, wheel.ScrollDown()},
        {&N::SingleClick, wheel.SingleClick()},
        {&N::DoubleClick, wheel.DoubleClick()},
    };
    for (const auto& [name, action] : actions) {
        TXmlItem* actionItem = item.Add(*name);
        WriteNotes(*actionItem, N::Notes, *action->Notes());
        WriteCodes(*actionItem, N::Codes, *action->Codes());
    }
}

void TXmlLayoutWriter::WriteIButton(TXmlItem& item, const TIButton& reader) const {
    // The notes and codes in this section use the shared names Notes, Prefix and Suffix in both
    // tag sets; only what WriteNotes and WriteCodes put inside them follows the tag set.
    WriteNotes(item, N::Notes, *reader.Notes());
    WriteCodes(item, N::Prefix, *reader.Prefix());
    WriteCodes(item, N::Suffix, *reader.Suffix());
    WriteIButtonKey(*item.Add(N::DefKey), *reader.DefKey());
    // The list element is added even when no keys are registered, and then stays empty.
    TXmlItem* regKeys = item.Add(N::RegKeys);
    for (int i = 0; i < reader.RegKeys()->Count(); ++i)
        WriteIButtonKey(*regKeys->Add(N::IButtonKey), *reader.RegKeys()->Items(i));
    // The flag is the text of a child element here, not an attribute as in the other sections.
    item.Add(N::SendCode)->SetText(Bool(reader.SendCode()));
}

void TXmlLayoutWriter::WriteIButtonKey(TXmlItem& item, const TIButtonKey& key) const {
    // The attribute appears only for a type other than ctNone, so its absence has to be read as
    // ctNone.
    if (key.CodeType() != ctNone)
        item.Params().SetValues(N::CodeType, Int(key.CodeType()));
    WriteNotes(item, N::Notes, *key.Notes());
    WriteCodes(item, N::Codes, *key.Codes());
    // The key's number is stored as hexadecimal text in a child element, not as an attribute. It
    // uses the shared name, not the Number of the tag set, which counts notes and lock positions.
    item.Add(N::Number)->SetText(key.NumberHex());
}

void TXmlLayoutWriter::WritePicture(TXmlItem& item, const TKeyPicture& picture) const {
    TXmlItemParams& params = item.Params();
    params.SetValues(N::BackgroundColor, Color(picture.BackgroundColor()));
    if (!picture.Text().isEmpty())
        params.SetValues(N::Text, picture.Text());
    params.SetValues(N::TextOrientation, Int(picture.TextOrientation()));
    const TFontValue& font = picture.Font();
    params.SetValues(N::FontFixels, Int(font.PixelsPerInch));
    params.SetValues(N::FontCharset, Int(font.Charset));
    params.SetValues(N::FontColor, Color(font.Color));
    params.SetValues(N::FontHeight, Int(font.Height));
    params.SetValues(N::FontName, font.Name);
    params.SetValues(N::FontSize, Int(font.Size()));
    params.SetValues(N::FontStyle, Int(font.Style));
    // The image is packed into a byte stream and stored as hexadecimal text in a child element; a
    // key without an image has no such element.
    if (picture.HasPicture())
        item.Add(N::Data)->SetHexData(WritePictureStream(picture.Picture()));
}

void TXmlLayoutWriter::WriteCodes(TXmlItem& parent, const QString& name,
                                  const TScanCodes& codes) const {
    // The sequence is stored as one text in a single attribute. The element name differs by
    // caller, but the attribute name is the same for all, so one reading routine can serve every
    // sequence.
    if (!codes.IsEmpty())
        parent.Add(name)->Params().SetValues(tags_.ScanCodes, codes.GetText());
}

void TXmlLayoutWriter::WriteNotes(TXmlItem& parent, const QString& name,
                                  const TNotes& notes) const {
    if (notes.IsEmpty())
        return;
    TXmlItem* item = parent.Add(name);
    for (int i = 0; i < notes.Count(); ++i) {
        const TNote& note = *notes.Items(i);
        // The tag set's Note names both the element of a single note and, two lines below, its
        // attribute for the pitch value.
        TXmlItemParams& params = item->Add(tags_.Note)->Params();
        // Notes are numbered from 1 in playing order.
        params.SetValues(tags_.Number, Int(i + 1));
        params.SetValues(tags_.Note, Int(note.Note()));
        params.SetValues(tags_.Duration, Int(note.Interval()));
        params.SetValues(tags_.Volume, Int(note.Volume()));
    }
}
