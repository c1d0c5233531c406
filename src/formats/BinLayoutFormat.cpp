/*
 * Builds a keyboard layout's binary image in memory and parses one back. The image starts with a
 * word giving the offset of the user data, followed by a table of layer header offsets, the layer
 * headers, the records and the user data block. Saving writes records before headers, because the
 * headers hold record addresses that are known only then; loading starts with the user data, which
 * sets the keyboard model and slot count that the rest depends on. The shared stream, keyboard_
 * and keySlots_ carry this state between the methods, while subclasses supply the steps for each
 * layer.
 */
#include "formats/BinLayoutFormat.h"

#include "model/CodeTable.h"
#include "model/KBLayout.h"
#include "model/KeyGroups.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "support/LogFile.h"
#include "support/ParserError.h"

#include <QScopeGuard>
#include <QVariant>
#include <algorithm>

namespace {

// Set in the first byte of the key and reader records and of each key lock position; when loading,
// that byte goes to IsWordForm, which decides how LoadCodes reads the scancodes.
constexpr quint8 ByteForm = 0x40;

// Forgets the remembered model when a call ends, also by an error.
class TModelScope {
public:
    // Holds a reference to the pointer itself, so the destructor also clears a model that
    // LoadUserData has put there in the meantime.
    TModelScope(const TKeyboard*& slot, const TKeyboard* keyboard) : slot_(slot) {
        slot_ = keyboard;
    }
    ~TModelScope() { slot_ = nullptr; }
    TModelScope(const TModelScope&) = delete;
    TModelScope& operator=(const TModelScope&) = delete;

private:
    const TKeyboard*& slot_;
};

quint8 Bit(bool value, int bit) {
    return value ? static_cast<quint8>(1u << bit) : 0;
}

bool HasBit(quint8 value, int bit) {
    return (value >> bit) & 1u;
}

// Layer index 0 to 3 that a switching key targets; ktGoUp and ktGoDown wrap within four
// layers whatever the layout's layer count.
int TargetLayer(TKeyType type, int layerNo) {
    // From layer index 3 ktGoUp gives 0, and from index 0 ktGoDown gives 3. The subtractions need
    // ktGo1 to ktGo4 and ktTemp1 to ktTemp4 to be consecutive; types that switch no layer give 0.
    switch (type) {
    case ktGoUp:
        return layerNo + 1 > 3 ? 0 : layerNo + 1;
    case ktGoDown:
        return layerNo - 1 < 0 ? 3 : layerNo - 1;
    case ktGo1:
    case ktGo2:
    case ktGo3:
    case ktGo4:
        return type - ktGo1;
    case ktTemp1:
    case ktTemp2:
    case ktTemp3:
    case ktTemp4:
        return type - ktTemp1;
    default:
        return 0;
    }
}

bool ModelHasTrack(const TKeyboard& keyboard, int track) {
    switch (track) {
    case 0:
        return keyboard.Track1();
    case 1:
        return keyboard.Track2();
    default:
        return keyboard.Track3();
    }
}

} // namespace

// Stamps the format's lowest version into the layout, from where SaveUserData writes it to the
// image. SaveToStream does not do this and writes the version the layout already holds.
void TBinLayoutFormat::SaveToFile(TKBLayout& layout, const QString& fileName) {
    layout.SetProgramVersion(GetMinVersion());
    TKBLayoutFormat::SaveToFile(layout, fileName);
}

void TBinLayoutFormat::SaveToStream(TKBLayout& layout, QIODevice& stream) {
    LogStep("SaveToStream");
    TModelScope scope(keyboard_, &layout.Keyboard());
    // Fixed before anything is written, because the header size, the layer offsets and the number
    // of slots written must all use the same count.
    keySlots_ = KeySlotCount(layout, *keyboard_);
    SaveLayout(layout);
    // The target is touched only after the whole image is built, so an error thrown by one of the
    // size or count checks leaves it unwritten.
    stream_.SaveToStream(stream);
}

void TBinLayoutFormat::LoadFromStream(TKBLayout& layout, QIODevice& stream) {
    LogStep("LoadFromStream");
    // The layout's current model is only a starting value; LoadUserData replaces it with the one
    // named in the image.
    TModelScope scope(keyboard_, &layout.Keyboard());
    stream_.LoadFromStream(stream);
    TUpdateLock lock(layout);
    // The code table's answers hold for one read: the table may change in between.
    const auto forget = qScopeGuard([this] { knownCodes_.clear(); });
    try {
        LoadLayout(layout);
    } catch (const EReadError& error) {
        // The subclass gets the detailed error first, since the caller sees only the general one.
        // Errors of other types pass through unchanged.
        OnReadError(error);
        throw EParserError(QStringLiteral("Invalid file format"));
    }
}

// A layout without keys of its own falls back to the number of keys its model defines.
int TBinLayoutFormat::KeySlotCount(const TKBLayout& layout, const TKeyboard& keyboard) {
    return layout.KeyCount() > 0 ? layout.KeyCount() : keyboard.KeyDefs().Count();
}

// Counts the bytes before the first record: one word for the user data offset, one per layer in
// the table, and per layer its key slots plus four words. Two layers with 10 slots take 2 * (2 *
// 14 + 2 + 1) = 62 bytes.
qint64 TBinLayoutFormat::HeaderSize(int layerCount, int keySlots) {
    return 2 * (qint64(layerCount) * (qint64(keySlots) + 4) + layerCount + 1);
}

// With two layers and 10 slots the headers start at 6 and 34, and the second ends at 62, the value
// of HeaderSize. The two formulas must change together, or headers and records would overlap.
quint16 TBinLayoutFormat::LayerHeaderOffset(int layerCount, int keySlots, int layerIndex) {
    return static_cast<quint16>((2 * layerCount + 2) + layerIndex * (2 * keySlots + 8));
}

void TBinLayoutFormat::LogStep(const char* step) const {
    TLogFile& log = TLogFile::Instance();
    if (log.Wanted()) // steps run for every key: no text built for nobody
        log.Debug(LogName() + QLatin1Char('.') + QLatin1String(step));
}

// Writing

void TBinLayoutFormat::SaveLayout(TKBLayout& layout) {
    LogStep("SaveLayout");
    stream_.Clear();
    UpdateMasterKeys(layout);
    // Leaves room for the table and headers, which are filled in after the records.
    SetStreamPosition(GetHeaderSize(layout));
    const TLayers& layers = *layout.Layers();
    for (int i = 0; i < layers.Count(); ++i)
        SaveLayer(*layers.Items(i), i);
    WriteLayerTable(layout);
    for (int i = 0; i < layers.Count(); ++i) {
        SetStreamPosition(LayerHeaderOffset(layers.Count(), keySlots_, i));
        SaveLayerHeader(*layers.Items(i));
    }
    // Must come last: the user data is appended at the end of the stream, so its offset is the
    // size reached by then.
    SaveUserData(layout);
}

// Unlike Seek, this accepts a position past the end and only logs it, as saving needs when it
// skips the header area of an empty stream.
void TBinLayoutFormat::SetStreamPosition(qint64 position) {
    if (position > stream_.Size())
        TLogFile::Instance().Debug(QStringLiteral("SetStreamPosition: %1").arg(position));
    stream_.SetPosition(position);
}

void TBinLayoutFormat::UpdateMasterKeys(TKBLayout& layout) const {
    LogStep("UpdateMasterKeys");
    layout.UpdateMasterKeys();
}

qint64 TBinLayoutFormat::GetHeaderSize(const TKBLayout& layout) {
    TLogFile& log = TLogFile::Instance();
    const int layerCount = layout.Layers()->Count();
    const qint64 size = HeaderSize(layerCount, keySlots_);
    log.Debug(LogName() + QStringLiteral(".GetHeaderSize: %1").arg(size));
    log.Debug(QStringLiteral("Layout.Layers.Count: %1").arg(layerCount));
    log.Debug(QStringLiteral("Layout.KeyCount: %1").arg(keySlots_));
    // Stops before any record is written when the headers alone exceed the limit.
    CheckImageSize(size);
    return size;
}

// Has to run before SaveKeys: GetDefaultKeySFB works out the targets of ktGoUp and ktGoDown from
// the layer number set here.
void TBinLayoutFormat::SetLayerNo(TKeys& keys, int layerIndex) {
    for (int i = 0; i < keys.Count(); ++i)
        keys.Items(i)->SetLayerNo(layerIndex);
}

// Writes the key records and leaves in each key the address that SaveKeySlots puts in the header.
// With masterRecordsOnly, keys that have a master write no record; without it they do, but their
// address still ends up as the master's.
void TBinLayoutFormat::SaveKeys(TKeys& keys, bool masterRecordsOnly) {
    LogStep("SaveKeys");
    for (int i = 0; i < keys.Count(); ++i) {
        TKey& key = *keys.Items(i);
        if (masterRecordsOnly && key.MasterKey())
            continue;
        // A key without a function takes no space; its slot holds NoAddress, which LoadKeys turns
        // back into ktNone.
        if (key.KeyType() == ktNone) {
            key.SetAddress(NoAddress);
            continue;
        }
        key.SetAddress(CurrentAddress());
        SaveKey(key);
    }
    // Grouped keys share the record of their group's top-left key.
    for (int i = 0; i < keys.Count(); ++i) {
        // This needs a second pass, as a master may come later in the list than its members and
        // has its final address only after the first loop.
        TKey& key = *keys.Items(i);
        if (const TKey* master = key.MasterKey())
            key.SetAddress(master->Address());
    }
}

void TBinLayoutFormat::SaveKey(TKey& key) {
    if (TLogFile& log = TLogFile::Instance(); log.Wanted())
        log.DebugParams(LogName() + QStringLiteral(".SaveKey"),
                        {key.Number(), key.Col(), key.Row()});
    stream_.WriteByte(GetDefaultKeySFB(key));
    if (key.KeyType() == ktMacros) {
        SaveCodes(*key.PressCodes());
        SaveCodes(*key.ReleaseCodes());
    } else {
        // Zero counts for the press and release codes, so that LoadKey can read every record the
        // same way whatever the key type.
        stream_.WriteByte(0);
        stream_.WriteByte(0);
    }
    SaveNotes(*key.Notes());
}

// Packs the key type into one byte: bit 0 for a layer switch, bits 1-2 for the target layer, bit 3
// for a temporary switch, bit 4 for repeat, plus ByteForm. A ktTemp3 key without repeat gives 0x01
// | 0x04 | 0x08 | 0x40 = 0x4D. Up and down switches are stored as their computed target, so ktGoUp
// on layer index 3 is written as 0x41 and loads as ktGo1.
quint8 TBinLayoutFormat::GetDefaultKeySFB(const TKey& key) const {
    LogStep("GetDefaultKeySFB");
    const TKeyType type = key.KeyType();
    const bool temporary = type >= ktTemp1 && type <= ktTemp4;
    return static_cast<quint8>(Bit(type != ktMacros, 0) |
                               (TargetLayer(type, key.LayerNo()) & 3) << 1 | Bit(temporary, 3) |
                               Bit(key.RepeatKey(), 4) | ByteForm);
}

void TBinLayoutFormat::SaveCodes(const TScanCodes& codes) {
    if (TLogFile& log = TLogFile::Instance(); log.Wanted())
        log.Debug(LogName() + QStringLiteral(".SaveCodes: ") + codes.GetText());
    const QByteArray bytes = codes.GetBytes();
    // Checked before the cast below, which keeps only the low byte and would turn 256 into 0.
    CheckCount(bytes.size(), &codes, QStringLiteral("bytes of scancodes"));
    stream_.WriteByte(static_cast<quint8>(bytes.size()));
    stream_.WriteString(bytes);
}

void TBinLayoutFormat::SaveNotes(const TNotes& notes) {
    LogStep("SaveNotes");
    CheckCount(notes.Count(), &notes, QStringLiteral("notes"));
    // The count is in notes, not bytes; LoadNotes takes three bytes for each.
    stream_.WriteByte(static_cast<quint8>(notes.Count()));
    stream_.WriteString(notes.GetBytes());
}

void TBinLayoutFormat::SaveMSR(TMSR& msr) {
    LogStep("SaveMSR");
    // Without a reader no record is written, and LoadMSR returns early on NoAddress.
    if (!keyboard_->HasReader()) {
        msr.SetAddress(NoAddress);
        return;
    }
    msr.SetAddress(CurrentAddress());
    const TMSRTracks& tracks = *msr.Tracks();
    // The track bits start at bit 0, below these flags. Tracks 0 and 1 enabled together with
    // SendEnter give 0x40 | 0x20 | 0x03 = 0x63.
    quint8 flags = ByteForm | Bit(msr.LockOnErr(), 4) | Bit(msr.SendEnter(), 5) |
                   Bit(msr.LightIndication(), 7);
    for (int t = 0; t < TMSR::TrackCount && t < tracks.Count(); ++t)
        flags |= Bit(tracks.Items(t)->Enabled(), t);
    stream_.WriteByte(flags);
    for (int t = 0; t < TMSR::TrackCount && t < tracks.Count(); ++t) {
        // Codes are written only for tracks the model has, though the enabled bits above cover the
        // others too. LoadMSR must skip the same tracks, or it would read the notes as codes.
        if (!ModelHasTrack(*keyboard_, t))
            continue;
        SaveCodes(*tracks.Items(t)->Prefix());
        SaveCodes(*tracks.Items(t)->Suffix());
    }
    SaveNotes(*msr.Notes());
}

void TBinLayoutFormat::SaveKeyLock(TKeyLock& keyLock) {
    LogStep("SaveKeyLock");
    keyLock.SetAddress(CurrentAddress());
    // The image does not store the position count: a reader takes the model's, so exactly
    // that many are written, positions the layout lacks as empty ones.
    const TKeyPosition empty;
    for (int i = 0; i < keyboard_->KeyPos(); ++i) {
        const TKeyPosition& position = i < keyLock.Count() ? *keyLock.Items(i) : empty;
        const bool switches = position.PosType() != ptMacros;
        // Needs ptGo1 and the types after it to be consecutive. A ptGo2 position with the lock
        // enabled has target 1 and is written as 0x01 | 0x02 | 0x08 | 0x40 = 0x4B.
        const int target = switches ? (position.PosType() - ptGo1) & 3 : 0;
        stream_.WriteByte(static_cast<quint8>(
            Bit(switches, 0) | target << 1 | Bit(position.LockEnabled(), 3) |
            Bit(position.NcrEmulation(), 4) | Bit(position.NixdorfEmulation(), 5) | ByteForm));
        // An empty code list, since LoadKeyLock reads codes for switching positions as well.
        if (switches)
            stream_.WriteByte(0);
        else
            SaveCodes(*position.Codes());
        SaveNotes(*position.Notes());
    }
}

void TBinLayoutFormat::WriteLayerTable(const TKBLayout& layout) {
    const int layerCount = layout.Layers()->Count();
    for (int i = 0; i < layerCount; ++i) {
        // The table starts at byte 2; the word before it is kept for the user data offset, which
        // SaveUserData fills in.
        SetStreamPosition(2 + 2 * i);
        stream_.WriteWord(LayerHeaderOffset(layerCount, keySlots_, i));
    }
}

// Slots are ordered by key number, starting at 1, not by place in the list. A number without a key
// still takes a slot, so that the words after it stay in place.
void TBinLayoutFormat::SaveKeySlots(const TKeys& keys, int slotCount) {
    for (int number = 1; number <= slotCount; ++number) {
        const TKey* key = keys.FindByNumber(number);
        stream_.WriteWord(key ? key->Address() : NoAddress);
    }
}

void TBinLayoutFormat::SaveUserData(TKBLayout& layout) {
    LogStep("SaveUserData");
    const qint64 userData = stream_.Size();
    const int groupCount = layout.KeyGroups()->Count();
    CheckCount(groupCount, nullptr, QStringLiteral("key groups"));
    // The block takes 10 fixed bytes, four words before the groups, the group count and the model
    // ID, and 4 bytes per group. Three groups add 22 bytes to the records.
    CheckImageSize(userData + 10 + 4 * groupCount);

    SetStreamPosition(0);
    stream_.WriteWord(static_cast<quint16>(userData));
    SetStreamPosition(userData);
    stream_.WriteWord(layout.ProgramVersion());
    // Taken after the user data offset and the program version are in place and before the fields
    // below exist, so moving the call changes the data it can work on.
    const quint16 checksum = stream_.Checksum();
    stream_.WriteWord(checksum);
    stream_.WriteWord(0); // the total size, known at the end
    stream_.WriteWord(layout.Version());
    SaveGroups(layout);
    stream_.WriteByte(static_cast<quint8>(keyboard_->ID()));

    const qint64 size = stream_.Size();
    // Goes back to the zero word written above: it lies 4 bytes into the block, behind the program
    // version and the checksum.
    SetStreamPosition(userData + 4);
    stream_.WriteWord(static_cast<quint16>(size));
    SetStreamPosition(size);
}

void TBinLayoutFormat::SaveGroups(const TKBLayout& layout) {
    LogStep("SaveGroups");
    const TKeyGroups& groups = *layout.KeyGroups();
    stream_.WriteByte(static_cast<quint8>(groups.Count()));
    for (int i = 0; i < groups.Count(); ++i) {
        const TKeyGroup& group = *groups.Items(i);
        for (const int value : {group.Left(), group.Top(), group.Right(), group.Bottom()})
            stream_.WriteByte(static_cast<quint8>(value));
    }
}

// Offsets and the total size are cast to 16-bit words without a check of their own, so the methods
// that write them rely on this limit.
void TBinLayoutFormat::CheckImageSize(qint64 size) {
    if (size > MaxImageSize)
        throw EError(QStringLiteral("The layout image is too large: %1 bytes, a binary layout "
                                    "holds at most %2 bytes")
                         .arg(size)
                         .arg(MaxImageSize));
}

// Guards the counts that are stored in a single byte; a count equal to the limit passes. The
// context, which may be null, only adds its path to the message.
void TBinLayoutFormat::CheckCount(qint64 count, const TMComponent* context, const QString& what) {
    if (count <= MaxItemCount)
        return;
    const QString text = QStringLiteral("%1 %2, a binary layout holds at most %3")
                             .arg(QString::number(count), what, QString::number(MaxItemCount));
    const QString path = context ? context->GetPath() : QString();
    throw EError(path.isEmpty() ? text : path + QStringLiteral(": ") + text);
}

// Reading

void TBinLayoutFormat::LoadLayout(TKBLayout& layout) {
    LogStep("LoadLayout");
    UpdateMasterKeys(layout);
    // Has to precede the layers, because it sets keySlots_ for reading the headers and keyboard_
    // for reading the reader and key lock records.
    LoadUserData(layout);
    const TLayers& layers = *layout.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        // The header gives the components their addresses, and LoadLayer then jumps to them, so
        // this order cannot be swapped.
        LoadLayerHeader(*layers.Items(i), i);
        LoadLayer(*layers.Items(i));
    }
}

// Used for offsets taken from the image: one past the end raises EReadError, which LoadFromStream
// turns into its own error. The end itself is accepted.
void TBinLayoutFormat::Seek(qint64 offset) {
    if (offset > stream_.Size())
        throw EReadError();
    stream_.SetPosition(offset);
}

void TBinLayoutFormat::LoadUserData(TKBLayout& layout) {
    LogStep("LoadUserData");
    Seek(0);
    // Word 0 holds the offset of the user data; the reads below follow the order in which
    // SaveUserData wrote it.
    Seek(ReadAddress());
    layout.SetProgramVersion(stream_.ReadWord());
    stream_.ReadWord(); // checksum and size are for the device reader only
    stream_.ReadWord();
    layout.SetVersion(stream_.ReadWord());
    LoadGroups(layout);
    TKeyboard* keyboard = Keyboards().ItemByID(stream_.ReadByte());
    layout.SetKeyboard(keyboard);
    // Tracks and key slotCount follow the model the image was written for.
    keyboard_ = keyboard;
    keySlots_ = KeySlotCount(layout, *keyboard);
    layout.SetSelection({});
}

void TBinLayoutFormat::LoadGroups(TKBLayout& layout) {
    LogStep("LoadGroups");
    TKeyGroups& groups = *layout.KeyGroups();
    groups.Clear();
    const int count = stream_.ReadByte();
    for (int i = 0; i < count; ++i) {
        TCellRect rect;
        rect.Left = stream_.ReadByte();
        rect.Top = stream_.ReadByte();
        rect.Right = stream_.ReadByte();
        rect.Bottom = stream_.ReadByte();
        groups.Add()->SetRect(rect);
    }
}

void TBinLayoutFormat::SeekLayerHeader(const TLayer& layer, int layerIndex) {
    const TKeys& keys = *layer.Keys();
    // LoadKeySlots sets only keys whose number has a slot. Without this reset the others would
    // keep addresses from an earlier save or load, and LoadKeys would follow them into the wrong
    // data.
    for (int i = 0; i < keys.Count(); ++i)
        keys.Items(i)->SetAddress(NoAddress);
    Seek(2 + 2 * qint64(layerIndex));
    Seek(ReadAddress());
}

void TBinLayoutFormat::LoadKeySlots(const TKeys& keys, int slotCount) {
    for (int number = 1; number <= slotCount; ++number) {
        // Read even when the layout has no key with this number, as the addresses of the reader
        // and the key lock follow directly after the last slot.
        const quint16 address = ReadAddress();
        if (TKey* key = keys.FindByNumber(number))
            key->SetAddress(address);
    }
}

void TBinLayoutFormat::LoadKeys(TKeys& keys) {
    LogStep("LoadKeys");
    for (int i = 0; i < keys.Count(); ++i) {
        TKey& key = *keys.Items(i);
        if (key.Address() == NoAddress)
            key.SetKeyType(ktNone);
        else
            LoadKey(key);
    }
}

// Keys of one group hold the same address, so each of them jumps to the shared record and reads it
// again.
void TBinLayoutFormat::LoadKey(TKey& key) {
    if (TLogFile& log = TLogFile::Instance(); log.Wanted())
        log.DebugParams(LogName() + QStringLiteral(".LoadKey"), {key.Address()});
    Seek(key.Address());
    const quint8 sfb = stream_.ReadByte();
    key.SetRepeatKey(HasBit(sfb, 4));
    key.SetKeyType(SFBToKeyType(sfb));
    LoadCodes(*key.PressCodes(), IsWordForm(sfb));
    LoadCodes(*key.ReleaseCodes(), IsWordForm(sfb));
    LoadNotes(*key.Notes());
}

// Reverses GetDefaultKeySFB: 0x4D has bit 0 set, target 2 and bit 3 set, which gives ktTemp3.
// Without bit 0 the key is a macro and the other bits do not matter here.
TKeyType TBinLayoutFormat::SFBToKeyType(quint8 sfb) const {
    LogStep("SFBToKeyType");
    if (!HasBit(sfb, 0))
        return ktMacros;
    const int target = (sfb >> 1) & 3;
    return static_cast<TKeyType>((HasBit(sfb, 3) ? ktTemp1 : ktGo1) + target);
}

void TBinLayoutFormat::LoadCodes(TScanCodes& codes, bool wordForm) {
    LogStep("LoadCodes");
    codes.Clear();
    // Counts bytes in the byte form but words in the word form, so the same value covers twice as
    // much data there.
    const int count = stream_.ReadByte();
    if (!wordForm) {
        AddCodeBytes(codes, stream_.ReadString(count));
        return;
    }
    // The legacy form holds only the presses, up to 255 words of them; with the releases
    // added the sequence may outgrow what the byte form can count.
    const TUnlimitedLength unlimited(codes);
    for (int i = 0; i < count; ++i)
        codes.AddWord(stream_.ReadWord());
    codes.AppendReleases();
}

// Codes are decoded greedily from the left, the shortest that the table names first; bytes
// that start no code it names become one raw code.
void TBinLayoutFormat::AddCodeBytes(TScanCodes& codes, const QByteArray& bytes) {
    const TCodeTable& table = MergedCodeTable();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype longest = std::min<qsizetype>(bytes.size() - start, table.MaxCodeLength());
        const TScanCode* found = nullptr;
        qsizetype length = 1;
        // The increment still runs after a match, so length ends one above the matched length. A
        // two-byte code leaves it at 3, and start moves on by 2.
        for (; length <= longest && !found; ++length)
            found = KnownCode(table, QByteArrayView(bytes).sliced(start, length));
        if (!found) {
            codes.AddRaw(bytes.sliced(start));
            return;
        }
        codes.AppendCopy(*found);
        start += length - 1;
    }
}

// Codes are a few bytes long: up to seven of them, with their count, make the key.
const TScanCode* TBinLayoutFormat::KnownCode(const TCodeTable& table, QByteArrayView code) {
    // The key has room for seven bytes below the count in its top byte; longer codes go to the
    // table directly.
    if (code.size() >= 8)
        return table.FindByCode(code);
    // The bytes E0 1C give 0x0200000000001CE0. The count keeps codes apart that differ only in
    // trailing zero bytes, such as 1C and 1C 00.
    quint64 key = quint64(code.size()) << 56;
    for (qsizetype i = 0; i < code.size(); ++i)
        key |= quint64(static_cast<quint8>(code[i])) << (8 * i);
    const auto known = knownCodes_.constFind(key);
    // A null answer is remembered too, so bytes the table does not name are looked up once per
    // load.
    return known != knownCodes_.cend() ? *known : *knownCodes_.insert(key, table.FindByCode(code));
}

void TBinLayoutFormat::LoadNotes(TNotes& notes) {
    LogStep("LoadNotes");
    const int count = stream_.ReadByte();
    notes.SetBytes(stream_.ReadString(3 * qint64(count)));
}

void TBinLayoutFormat::LoadMSR(TMSR& msr) {
    LogStep("LoadMSR");
    if (msr.Address() == NoAddress)
        return;
    Seek(msr.Address());
    msr.Clear();
    const quint8 flags = stream_.ReadByte();
    const TMSRTracks& tracks = *msr.Tracks();
    for (int t = 0; t < TMSR::TrackCount && t < tracks.Count(); ++t)
        tracks.Items(t)->SetEnabled(HasBit(flags, t));
    msr.SetLockOnErr(HasBit(flags, 4));
    msr.SetSendEnter(HasBit(flags, 5));
    msr.SetLightIndication(HasBit(flags, 7));
    // The tracks are those of the model named in the image, in the order SaveMSR wrote them.
    for (int t = 0; t < TMSR::TrackCount && t < tracks.Count(); ++t) {
        if (!ModelHasTrack(*keyboard_, t))
            continue;
        LoadCodes(*tracks.Items(t)->Prefix(), IsWordForm(flags));
        LoadCodes(*tracks.Items(t)->Suffix(), IsWordForm(flags));
    }
    LoadNotes(*msr.Notes());
}

void TBinLayoutFormat::LoadKeyLock(TKeyLock& keyLock) {
    LogStep("LoadKeyLock");
    if (keyLock.Address() == NoAddress)
        return;
    Seek(keyLock.Address());
    // The image does not store the position count: the model gives it.
    keyLock.SetCount(keyboard_->KeyPos());
    for (int i = 0; i < keyLock.Count(); ++i) {
        TKeyPosition& position = *keyLock.Items(i);
        const quint8 flags = stream_.ReadByte();
        // The target bits are used only when bit 0 is set: 0x4B gives ptGo1 + 1, which is ptGo2.
        position.SetPosType(HasBit(flags, 0) ? static_cast<TPosType>(ptGo1 + ((flags >> 1) & 3))
                                             : ptMacros);
        position.SetLockEnabled(HasBit(flags, 3));
        position.SetNcrEmulation(HasBit(flags, 4));
        position.SetNixdorfEmulation(HasBit(flags, 5));
        LoadCodes(*position.Codes(), IsWordForm(flags));
        LoadNotes(*position.Notes());
    }
}
