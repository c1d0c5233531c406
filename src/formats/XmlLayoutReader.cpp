/*
 * Copies a parsed XML tree into a layout, section by section. Read checks for the parameters
 * element, then takes the version, the parameters with the keyboard model, and last the layers and
 * groups. The version has to come first, because ReadCodes picks the old or the new form of code
 * sequences by it, and the keyboard has to come before the layers, whose keys are looked up by
 * column and row. The number helpers throw EError on text that is no number.
 */
#include "formats/XmlLayoutReader.h"

#include "formats/XmlHexData.h"
#include "formats/XmlItem.h"
#include "formats/XmlLayoutTags.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "model/PictureStream.h"
#include "support/HexText.h"
#include "support/LogFile.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace N = XmlLayoutNames;

namespace {

[[noreturn]] void RaiseNotInteger(const QString& text) {
    throw EError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Empty text, text that is not decimal and values outside the range of int all end the read with
// an error, so optional values have to pass through IfPresent first.
int ToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        RaiseNotInteger(text);
    return value;
}

// Columns, rows and group values are zero-based in the file, one-based in the model.
int ToModelIndex(const QString& text) {
    const int value = ToInt(text);
    // The largest int has no successor, and signed overflow is undefined. Other values move up by
    // one: "0" gives 1 and "7" gives 8.
    if (value == std::numeric_limits<int>::max())
        RaiseNotInteger(text);
    return value + 1;
}

// Keeps the low eight bits of whatever integer it gets, without a range error: "300" gives 44 and
// "-1" gives 255.
quint8 ToByte(const QString& text) {
    return static_cast<quint8>(ToInt(text) & 0xFF);
}

// Hexadecimal, unlike the other numbers here: "FF" gives 255, and a value that needs more than 32
// bits is an error.
quint32 ToColor(const QString& text) {
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok)
        RaiseNotInteger(text);
    return value;
}

// Exactly "1" is true; anything else, an absent value too, is false.
bool ToBool(const QString& text) {
    return text == QLatin1String("1");
}

QString Value(TXmlItem& item, const QString& name) {
    return item.Params().Values(name);
}

// Optional values are read only when their text is not empty.
template <class F> void IfPresent(TXmlItem& item, const QString& name, F&& apply) {
    const QString text = Value(item, name);
    if (!text.isEmpty())
        apply(text);
}

// Looks at direct children only and, unlike Find, does not accept the item itself, so a root that
// bears the searched name does not count.
bool HasChild(TXmlItem& item, const QString& name) {
    for (int i = 0; i < item.Count(); ++i) {
        if (item.Items(i)->NameIs(name))
            return true;
    }
    return false;
}

// Raw bytes appear in the text form as bare pairs of hexadecimal digits.
bool IsRawToken(QStringView token) {
    // "E05A" passes as the two bytes E0 and 5A, while a token of odd length such as "ABC" is left
    // to the lookup by name.
    if (token.isEmpty() || token.size() % 2 != 0)
        return false;
    return std::all_of(token.begin(), token.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    });
}

// The range is checked before the cast, so an unknown number becomes ktMacros instead of a value
// outside the enumeration; text that is no number still throws. The next two functions work alike,
// with ptMacros and ctNone as their fallbacks.
TKeyType ToKeyType(const QString& text) {
    const int value = ToInt(text);
    return value >= ktNone && value <= ktTemp4 ? static_cast<TKeyType>(value) : ktMacros;
}

TPosType ToPosType(const QString& text) {
    const int value = ToInt(text);
    return value >= ptMacros && value <= ptGo4 ? static_cast<TPosType>(value) : ptMacros;
}

TIButtonKeyType ToIButtonKeyType(const QString& text) {
    const int value = ToInt(text);
    return value >= ctNone && value <= ctGo4 ? static_cast<TIButtonKeyType>(value) : ctNone;
}

} // namespace

void TXmlLayoutReader::Read(TXmlItem& root) {
    // Has to stay ahead of every change to the layout, so that the caller can read the same
    // document again with another tag set.
    if (!HasChild(root, tags_.Parameters))
        throw ENoLayoutParameters();
    // A named object, so it lasts until Read returns or throws and spans all the changes below.
    TUpdateLock lock(layout_);
    ReadVersion(root);
    // A loop of its own, so the keyboard is set before the layers even when the file lists its
    // parameters after them.
    for (int i = 0; i < root.Count(); ++i) {
        if (root.Items(i)->NameIs(tags_.Parameters))
            ReadParameters(*root.Items(i));
    }
    for (int i = 0; i < root.Count(); ++i) {
        TXmlItem& item = *root.Items(i);
        if (item.NameIs(tags_.Layers))
            ReadLayers(item);
        else if (item.NameIs(tags_.Groups))
            ReadGroups(item);
    }
    layout_.ClearNonMacroCodes();
    // During the read, version 0 selects the old form of the codes, so the default may replace it
    // only when all of them are in.
    if (layout_.Version() == 0)
        layout_.SetVersion(TKBLayout::DefaultVersion);
    // Said once: a line per key would flood the log and the message window.
    if (missingKeys_ > 0)
        TLogFile::Instance().Error(
            missingKeys_ == 1
                ? QStringLiteral("1 key of the file is not in the keyboard model and was left out")
                : QStringLiteral("%1 keys of the file are not in the keyboard model and were "
                                 "left out")
                      .arg(missingKeys_));
}

void TXmlLayoutReader::ReadVersion(TXmlItem& root) {
    // Without this reset, a root that has no version attribute would be read by the version the
    // layout had before, and old codes would be missed.
    layout_.SetVersion(0);
    IfPresent(root, N::Vesion, [this](const QString& text) {
        const QByteArray bytes = HexToBytes(text);
        const auto byte = [&bytes](int index) {
            return index < bytes.size() ? static_cast<quint8>(bytes.at(index)) : 0;
        };
        // The first byte is the high one: bytes 02 and 01 give 0x0201. A lone 02 gives 0x0200,
        // because the lambda yields 0 past the end.
        const auto version = static_cast<quint16>(byte(0) << 8 | byte(1));
        layout_.SetVersion(version);
        layout_.SetProgramVersion(version);
    });
}

void TXmlLayoutReader::ReadParameters(TXmlItem& item) {
    TCellRect selection;
    IfPresent(item, N::STop, [&](const QString& text) { selection.Top = ToInt(text); });
    IfPresent(item, N::SLeft, [&](const QString& text) { selection.Left = ToInt(text); });
    IfPresent(item, N::SRight, [&](const QString& text) { selection.Right = ToInt(text); });
    IfPresent(item, N::SBottom, [&](const QString& text) { selection.Bottom = ToInt(text); });
    int keyboardID = 4; // files older than the identifier were all made for this model
    IfPresent(item, N::KeyboardID, [&](const QString& text) { keyboardID = ToInt(text); });
    layout_.SetKeyboard(keyboards_.ItemByID(keyboardID));
    layout_.SetSelection(selection);
}

// The child's position picks the layer: with the children layer, comment, layer, the second layer
// element fills layers.Items(2). Children beyond the model's layer count are ignored.
void TXmlLayoutReader::ReadLayers(TXmlItem& item) {
    const TLayers& layers = *layout_.Layers();
    // Every child item counts, also text and comments, as in the files' first readers.
    for (int i = 0; i < item.Count() && i < layers.Count(); ++i) {
        if (item.Items(i)->NameIs(tags_.Layer))
            ReadLayer(*item.Items(i), *layers.Items(i));
    }
}

// Find gives the first matching child, so a repeated section is ignored. An absent section leaves
// that part of the layer as it was.
void TXmlLayoutReader::ReadLayer(TXmlItem& item, TLayer& layer) {
    if (TXmlItem* keys = item.Find(tags_.Keys))
        ReadKeys(*keys, layer);
    if (TXmlItem* msr = item.Find(N::MSR))
        ReadMSR(*msr, *layer.MSR());
    if (TXmlItem* keyLock = item.Find(N::KeyLock))
        ReadKeyLock(*keyLock, *layer.KeyLock());
    if (TXmlItem* reader = item.Find(N::IButton))
        ReadIButton(*reader, *layer.IButton());
    if (TXmlItem* wheel = item.Find(N::ScrollWheel))
        ReadScrollWheel(*wheel, *layer.ScrollWheel());
}

void TXmlLayoutReader::ReadKeys(TXmlItem& item, TLayer& layer) {
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& keyItem = *item.Items(i);
        if (!keyItem.NameIs(tags_.Key))
            continue;
        // Column and row are required: an absent attribute reads as empty text, which ToModelIndex
        // refuses with an error. A valid position that the layer lacks is only counted, and Read
        // reports the total.
        const int col = ToModelIndex(Value(keyItem, tags_.Column));
        const int row = ToModelIndex(Value(keyItem, tags_.Row));
        if (TKey* key = layer.FindKey(col, row))
            ReadKey(keyItem, *key);
        else
            ++missingKeys_;
    }
}

// An absent key type keeps the one the key has, whereas text and repeat are assigned in any case,
// so leaving them out clears the text and turns repeat off. Of repeated code or note sections the
// last one wins, since each replaces the one before.
void TXmlLayoutReader::ReadKey(TXmlItem& item, TKey& key) {
    IfPresent(item, tags_.KeyType,
              [&key](const QString& text) { key.SetKeyType(ToKeyType(text)); });
    key.SetText(Value(item, tags_.KeyText));
    key.SetRepeatKey(ToBool(Value(item, tags_.RepeatEnabled)));
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem* child = item.Items(i);
        if (child->NameIs(tags_.PressCodes))
            ReadCodes(child, *key.PressCodes());
        else if (child->NameIs(tags_.ReleaseCodes))
            ReadCodes(child, *key.ReleaseCodes());
        else if (child->NameIs(tags_.SectionNotes))
            ReadNotes(child, *key.Notes());
        else if (child->NameIs(N::Picture))
            ReadPicture(*child, *key.Picture());
    }
}

void TXmlLayoutReader::ReadMSR(TXmlItem& item, TMSR& msr) {
    msr.SetSendEnter(ToBool(Value(item, tags_.SendEnter)));
    msr.SetLockOnErr(ToBool(Value(item, tags_.StopOnError)));
    msr.SetLightIndication(ToBool(Value(item, N::LightIndication)));
    // The order ties each name to its track index: an element named by Track2 fills Items(1).
    const QString* trackNames[] = {&tags_.Track1, &tags_.Track2, &tags_.Track3};
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem* child = item.Items(i);
        if (child->NameIs(tags_.SectionNotes)) {
            ReadNotes(child, *msr.Notes());
            continue;
        }
        for (int track = 0; track < TMSR::TrackCount && track < msr.Tracks()->Count(); ++track) {
            if (!child->NameIs(*trackNames[track]))
                continue;
            TMSRTrack& target = *msr.Tracks()->Items(track);
            target.SetEnabled(ToBool(Value(*child, tags_.Enabled)));
            // Find returns null for an absent prefix or suffix; ReadCodes then returns at once and
            // the track keeps its codes.
            ReadCodes(child->Find(tags_.TrackPrefix), *target.Prefix());
            ReadCodes(child->Find(tags_.TrackSuffix), *target.Suffix());
        }
    }
}

void TXmlLayoutReader::ReadKeyLock(TXmlItem& item, TKeyLock& keyLock) {
    // Positions are added one by one in file order, so the old ones have to go first or they would
    // stay in front of the new.
    keyLock.Clear();
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& positionItem = *item.Items(i);
        if (!positionItem.NameIs(tags_.Position))
            continue;
        // Add comes before the attributes are read, so a position element without a type still
        // makes a position, with the type Add gave it.
        TKeyPosition& position = *keyLock.Add();
        IfPresent(positionItem, tags_.PositionType,
                  [&](const QString& text) { position.SetPosType(ToPosType(text)); });
        position.SetLockEnabled(ToBool(Value(positionItem, tags_.LockEnabled)));
        position.SetNcrEmulation(ToBool(Value(positionItem, tags_.NCREmulation)));
        position.SetNixdorfEmulation(ToBool(Value(positionItem, N::NixdorfEmulation)));
        for (int j = 0; j < positionItem.Count(); ++j) {
            TXmlItem* child = positionItem.Items(j);
            if (child->NameIs(tags_.ScanCodes))
                ReadCodes(child, *position.Codes());
            else if (child->NameIs(tags_.SectionNotes))
                ReadNotes(child, *position.Notes());
        }
    }
}

void TXmlLayoutReader::ReadScrollWheel(TXmlItem& item, TScrollWheel& wheel) {
    const std::pair<const QString*, TWheelItem*> actions[] = {
        {&N::ScrollUp, wheel.ScrollUp()},
        {&N::ScrollDown, wheel.ScrollDown()},
        {&N::SingleClick, wheel.SingleClick()},
        {&N::DoubleClick, wheel.DoubleClick()},
    };
    // An action missing from the file keeps its notes and codes; the same holds for a missing part
    // of an action that is there.
    for (const auto& [name, action] : actions) {
        if (TXmlItem* actionItem = item.Find(*name)) {
            ReadNotes(actionItem->Find(N::Notes), *action->Notes());
            ReadCodes(actionItem->Find(N::Codes), *action->Codes());
        }
    }
}

void TXmlLayoutReader::ReadIButton(TXmlItem& item, TIButton& reader) {
    reader.Clear();
    ReadNotes(item.Find(N::Notes), *reader.Notes());
    ReadCodes(item.Find(N::Prefix), *reader.Prefix());
    ReadCodes(item.Find(N::Suffix), *reader.Suffix());
    if (TXmlItem* defKey = item.Find(N::DefKey))
        ReadIButtonKey(*defKey, *reader.DefKey());
    if (TXmlItem* regKeys = item.Find(N::RegKeys)) {
        // Cleared only when the file has a list of registered keys; an empty list element
        // therefore leaves none.
        reader.RegKeys()->Clear();
        for (int i = 0; i < regKeys->Count(); ++i) {
            if (regKeys->Items(i)->NameIs(N::IButtonKey))
                ReadIButtonKey(*regKeys->Items(i), *reader.RegKeys()->Add());
        }
    }
    // The reverse of ToBool: only the exact text "0" turns sending off, and an empty element turns
    // it on. Without the element the flag is not set here.
    if (TXmlItem* sendCode = item.Find(N::SendCode))
        reader.SetSendCode(sendCode->Text() != QLatin1String("0"));
}

void TXmlLayoutReader::ReadIButtonKey(TXmlItem& item, TIButtonKey& key) {
    // The writer leaves the action out when the key sends its codes.
    const QString codeType = Value(item, N::CodeType);
    // Assigned even when the attribute is absent, so the result does not depend on the key's
    // earlier type. The test for empty text is needed because ToInt would throw on it.
    key.SetCodeType(codeType.isEmpty() ? ctNone : ToIButtonKeyType(codeType));
    if (TXmlItem* number = item.Find(N::Number))
        key.SetNumber(HexToBytes(number->Text()));
    ReadNotes(item.Find(N::Notes), *key.Notes());
    ReadCodes(item.Find(N::Codes), *key.Codes());
}

void TXmlLayoutReader::ReadGroups(TXmlItem& item) {
    TKeyGroups& groups = *layout_.KeyGroups();
    groups.Clear();
    // A value left out repeats the one of the group before.
    QString values[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0")};
    const QString* names[4] = {&N::Left, &N::Top, &N::Right, &N::Bottom};
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& groupItem = *item.Items(i);
        if (!groupItem.NameIs(tags_.Group))
            continue;
        // Values are kept as the zero-based text of the file, so a repeated one is shifted only
        // once per group. After a group with 2, 0, 4, 1, a group that gives only Left as "3" has
        // 3, 0, 4, 1 and becomes 4, 1, 5, 2 in the model.
        for (int v = 0; v < 4; ++v)
            IfPresent(groupItem, *names[v], [&](const QString& text) { values[v] = text; });
        TCellRect rect;
        rect.Left = ToModelIndex(values[0]);
        rect.Top = ToModelIndex(values[1]);
        rect.Right = ToModelIndex(values[2]);
        rect.Bottom = ToModelIndex(values[3]);
        groups.Add()->SetRect(rect);
    }
}

void TXmlLayoutReader::ReadPicture(TXmlItem& item, TKeyPicture& picture) {
    IfPresent(item, N::BackgroundColor,
              [&](const QString& text) { picture.SetBackgroundColor(ToColor(text)); });
    picture.SetText(Value(item, N::Text));
    IfPresent(item, N::TextOrientation,
              [&](const QString& text) { picture.SetTextOrientation(ToByte(text)); });
    // Edits a copy that starts from the picture's present font, so numeric attributes left out
    // keep their values, and sets it back in one step. The name is the exception: without its
    // attribute it becomes empty.
    TFontValue font = picture.Font();
    IfPresent(item, N::FontFixels, [&](const QString& text) { font.PixelsPerInch = ToInt(text); });
    IfPresent(item, N::FontCharset, [&](const QString& text) { font.Charset = ToByte(text); });
    IfPresent(item, N::FontColor, [&](const QString& text) { font.Color = ToColor(text); });
    IfPresent(item, N::FontHeight, [&](const QString& text) { font.Height = ToInt(text); });
    // A size, when present, overrides the height.
    IfPresent(item, N::FontSize, [&](const QString& text) { font.SetSize(ToInt(text)); });
    IfPresent(item, N::FontStyle, [&](const QString& text) { font.Style = ToByte(text); });
    font.SetName(Value(item, N::FontName));
    picture.SetFont(font);
    if (TXmlItem* data = item.Find(N::Data)) {
        // These may be the node's own bytes, so they must not be kept beyond the document; here
        // they are only decoded.
        const QByteArray text = data->Utf8Text();
        const std::optional<QByteArray> pairs = XmlHexData::DecodePairs(text);
        // DecodePairs works on the bytes directly; only when it gives no result is the text
        // converted to a QString for HexToBytes.
        const QByteArray bytes = pairs ? *pairs : HexToBytes(QString::fromUtf8(text));
        // An empty data element leaves the picture that the key already has.
        if (!bytes.isEmpty())
            picture.SetPicture(ReadPictureStream(bytes));
    }
}

// A null item means the section is absent and leaves the codes alone. A section that is present
// but has no code attribute differs: in the new form it reads as empty text, which empties the
// sequence.
void TXmlLayoutReader::ReadCodes(TXmlItem* item, TScanCodes& codes) {
    if (!item)
        return;
    // Relies on ReadVersion having run and on Read not yet having put the default in place of 0.
    if (layout_.Version() != 0)
        SetCodesText(codes, Value(*item, tags_.ScanCodes));
    else
        ReadLegacyCodes(*item, codes);
}

void TXmlLayoutReader::ReadLegacyCodes(TXmlItem& item, TScanCodes& codes) {
    codes.Clear();
    // Needs a name: an unnamed temporary would be destroyed at the end of this line, before the
    // first code is added.
    const TUnlimitedLength unlimited(codes);
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& codeItem = *item.Items(i);
        // Compared with exact letter case, as the first readers of these files did.
        if (codeItem.Name() != tags_.ScanCode)
            continue;
        // Declared inside the loop, so an attribute left out counts as 0 and does not inherit the
        // value of the previous code.
        quint8 code = 0;
        quint8 extCode = 0;
        IfPresent(codeItem, tags_.Code, [&](const QString& text) { code = ToByte(text); });
        IfPresent(codeItem, tags_.ExtCode, [&](const QString& text) { extCode = ToByte(text); });
        // The extended code forms the high byte: ExtCode "224" and Code "28" give 0xE0 << 8 | 0x1C
        // = 0xE01C.
        codes.AddWord(static_cast<quint16>(extCode << 8 | code));
    }
    // Belongs after the loop, when the whole sequence is known.
    codes.AppendReleases();
}

// A null item keeps the present notes, while a section without note elements clears them.
void TXmlLayoutReader::ReadNotes(TXmlItem* item, TNotes& notes) {
    if (!item)
        return;
    notes.Clear();
    for (int i = 0; i < item->Count(); ++i) {
        TXmlItem& noteItem = *item->Items(i);
        if (!noteItem.NameIs(tags_.Note))
            continue;
        TNote& note = *notes.Add();
        // The same tag names the element and its attribute with the note value. The three values
        // go through ToByte, so 256 wraps to 0; one left out keeps what Add gave the note.
        IfPresent(noteItem, tags_.Note, [&](const QString& text) { note.SetNote(ToByte(text)); });
        IfPresent(noteItem, tags_.Duration,
                  [&](const QString& text) { note.SetInterval(ToByte(text)); });
        IfPresent(noteItem, tags_.Volume,
                  [&](const QString& text) { note.SetVolume(ToByte(text)); });
    }
}

// As the sequence's own SetText, and raw bytes read back as the raw codes they were
// written from: a sequence with codes that no table names survives saving and reopening.
// Every token is resolved before the sequence changes. The length is not limited: the file
// holds what an earlier writer wrote, and the binary writers refuse what a keyboard cannot
// take. Tokens are looked at in place: temporary strings between the codes' own allocations
// cost more than the lookups.
void TXmlLayoutReader::SetCodesText(TScanCodes& codes, const QString& text) {
    // Saves the work when the sequence already reads the same, which includes empty text for an
    // empty sequence.
    if (text == codes.GetText())
        return;
    // Shared by all calls of this reader, so codes of the previous sequence have to be dropped
    // first.
    resolved_.clear();
    for (const QStringView token : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (IsRawToken(token)) {
            // One token makes one raw code, however many bytes it holds: "E05A" becomes a single
            // code of two bytes, not two codes.
            resolved_.emplace_back().SetRaw(QByteArray::fromHex(token.toLatin1()));
        } else {
            resolved_.push_back(NamedCode(token));
        }
    }
    // Comes after the loop, so an exception during the lookups leaves the sequence with its old
    // codes.
    codes.Clear();
    const TUnlimitedLength unlimited(codes);
    codes.Reserve(int(resolved_.size()));
    for (const TScanCode& code : resolved_)
        codes.AppendCopy(code);
}

// A layout names the same few codes thousands of times; each is looked up in the code
// table once per read, and every use shares the copy kept here.
const TScanCode& TXmlLayoutReader::NamedCode(QStringView token) {
    const auto key = [](QStringView text) {
        return std::u16string_view(text.utf16(), size_t(text.size()));
    };
    // The view lets the search run on the token's characters without building a string. The match
    // is exact, so spellings that differ in letter case get separate entries.
    const auto known = namedCodes_.find(key(token));
    if (known != namedCodes_.end())
        return known->second;
    // Looked up before anything is stored, so an exception here leaves neither a kept string nor a
    // map entry behind.
    const TScanCode& code = TScanCodes::FindToken(token);
    tokens_.append(token.toString()); // keeps the text the key looks at
    // The key has to view the kept string, not the token, whose text belongs to the attribute
    // being read and is gone after the call. It stays valid as the list grows, because moving a
    // QString leaves its characters where they are. Removing strings from tokens_ while the map is
    // in use would break its keys.
    return namedCodes_.emplace(key(tokens_.last()), code).first->second;
}
