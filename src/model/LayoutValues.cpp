/*
 * Copies layout nodes into plain values and writes such values back to nodes. A key value is built
 * against an earlier one: the picture and code lists that still match keep their shared pointer,
 * and just the changed ones are built anew. The other sections are copied in full each time. On
 * the way back a key compares its picture and code lists first and leaves equal ones untouched,
 * while the other sections rewrite their codes and skip only an equal melody.
 */
#include "model/LayoutValues.h"

#include "model/IButton.h"
#include "model/KeyLock.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"

namespace {

// The value of `previous` when the node still matches it, else a new one.
template <class TValue, class TNode>
std::shared_ptr<const TValue> Share(const std::shared_ptr<const TValue>& previous,
                                    const TNode& node) {
    // Matches reads the node without building a value, so an unchanged part costs no allocation
    // and keeps its address, which lets SameValue settle later comparisons by pointer.
    if (previous && previous->Matches(node))
        return previous;
    return std::make_shared<const TValue>(TValue::Of(node));
}

// Equal text or bytes, read only when they are not the same shared copy.
template <class TText> bool Same(const TText& first, const TText& second) {
    // The size belongs to the test because Qt strings and byte arrays can wrap raw data, where two
    // of them may start at one address and differ in length.
    return (first.constData() == second.constData() && first.size() == second.size()) ||
           first == second;
}

} // namespace

TCodesValue TCodesValue::Of(const TScanCodes& codes) {
    TCodesValue value;
    value.MaxLength = codes.MaxLength();
    value.Codes.reserve(size_t(codes.Count()));
    for (int i = 0; i < codes.Count(); ++i) {
        const TScanCode& code = *codes.Items(i);
        // The order follows the fields of TCode. Four of them are byte arrays, so swapping two
        // here would still compile.
        value.Codes.push_back({code.Text(), code.Code(), code.ScanCode(), code.MakeCode(),
                               code.BreakCode(), code.CodeType()});
    }
    return value;
}

bool TCodesValue::Matches(const TScanCodes& codes) const {
    // Equal counts are also what keeps Codes[i] in range in the loop below.
    if (MaxLength != codes.MaxLength() || Codes.size() != size_t(codes.Count()))
        return false;
    for (int i = 0; i < codes.Count(); ++i) {
        const TScanCode& code = *codes.Items(i);
        const TCode& kept = Codes[size_t(i)];
        if (kept.Type != code.CodeType() || !Same(kept.Code, code.Code()) ||
            !Same(kept.Text, code.Text()) || !Same(kept.ScanCode, code.ScanCode()) ||
            !Same(kept.MakeCode, code.MakeCode()) || !Same(kept.BreakCode, code.BreakCode()))
            return false;
    }
    return true;
}

// Replaces the whole list: what the node held is cleared and each kept code is filled into a
// temporary and appended as a copy.
void TCodesValue::AssignTo(TScanCodes& codes) const {
    codes.Clear();
    codes.SetMaxLength(0); // the codes were within the limit they had
    codes.Reserve(int(Codes.size()));
    for (const TCode& kept : Codes) {
        TScanCode code;
        code.SetCode(kept.Code);
        code.SetText(kept.Text);
        code.SetScanCode(kept.ScanCode);
        code.SetMakeCode(kept.MakeCode);
        code.SetBreakCode(kept.BreakCode);
        code.SetCodeType(kept.Type);
        codes.AppendCopy(code);
    }
    // The limit goes back only after the last append, so the codes are added while it is 0.
    codes.SetMaxLength(MaxLength);
}

bool NotesMatch(const QByteArray& bytes, const TNotes& notes) {
    // Two notes need exactly 6 bytes. The count is widened before the multiplication, and the
    // equal size keeps the indexes below inside the array.
    if (bytes.size() != qsizetype(notes.Count()) * 3)
        return false;
    for (int i = 0; i < notes.Count(); ++i) {
        const TNote& note = *notes.Items(i);
        // Plain char may be signed: without the cast a stored 200 would read as -56 and not equal
        // the note's 200.
        if (quint8(bytes[i * 3]) != note.Note() || quint8(bytes[i * 3 + 1]) != note.Interval() ||
            quint8(bytes[i * 3 + 2]) != note.Volume())
            return false;
    }
    return true;
}

namespace {

// SetBytes parses the melody and assigns it anew, so an equal one is left alone and its notes stay
// as they are. A length that is no multiple of three makes SetBytes throw.
void AssignNotes(const QByteArray& bytes, TNotes& notes) {
    if (!NotesMatch(bytes, notes))
        notes.SetBytes(bytes);
}

} // namespace

TPictureValue TPictureValue::Of(const TKeyPicture& picture) {
    return {picture.Text(), picture.Font(), picture.Picture(), picture.TextOrientation(),
            picture.BackgroundColor()};
}

bool TPictureValue::Matches(const TKeyPicture& picture) const {
    const TPicture& image = picture.Picture();
    // The small fields are compared first and the image data last, so a difference in a number is
    // found without reading the image.
    return TextOrientation == picture.TextOrientation() &&
           BackgroundColor == picture.BackgroundColor() && Same(Text, picture.Text()) &&
           Font == picture.Font() && Picture.Transparent == image.Transparent &&
           Same(Picture.ClassName, image.ClassName) && Same(Picture.Data, image.Data);
}

void TPictureValue::AssignTo(TKeyPicture& picture) const {
    picture.SetText(Text);
    picture.SetFont(Font);
    picture.SetPicture(Picture);
    picture.SetTextOrientation(TextOrientation);
    picture.SetBackgroundColor(BackgroundColor);
}

// With previous null everything is built anew. Otherwise previous is only read during the call,
// and the shared parts keep themselves alive after it is gone.
TKeyValue TKeyValue::Of(const TKey& key, const TKeyValue* previous) {
    TKeyValue value;
    value.Text = key.Text();
    value.Col = key.Col();
    value.Row = key.Row();
    value.Number = key.Number();
    value.KeyType = key.KeyType();
    value.RepeatKey = key.RepeatKey();
    // Taking the earlier array shares its buffer through Qt's reference count instead of keeping a
    // second copy of equal bytes.
    value.Notes = previous && NotesMatch(previous->Notes, *key.Notes()) ? previous->Notes
                                                                        : key.Notes()->GetBytes();
    // Stands in for a missing previous value: its three pointers are empty, so Share builds each
    // part and no call needs its own null test.
    static const TKeyValue none;
    const TKeyValue& before = previous ? *previous : none;
    value.Picture = Share(before.Picture, *key.Picture());
    value.PressCodes = Share(before.PressCodes, *key.PressCodes());
    value.ReleaseCodes = Share(before.ReleaseCodes, *key.ReleaseCodes());
    return value;
}

// Picture, PressCodes and ReleaseCodes are dereferenced unchecked, so the value must have all
// three, as one made by Of does; a default-constructed TKeyValue has none. The cheap fields come
// first to end most mismatches early.
bool TKeyValue::Matches(const TKey& key) const {
    return Col == key.Col() && Row == key.Row() && Number == key.Number() &&
           KeyType == key.KeyType() && RepeatKey == key.RepeatKey() && Same(Text, key.Text()) &&
           NotesMatch(Notes, *key.Notes()) && Picture->Matches(*key.Picture()) &&
           PressCodes->Matches(*key.PressCodes()) && ReleaseCodes->Matches(*key.ReleaseCodes());
}

// Needs the three shared parts to be present, as Matches does. The plain fields are set whether or
// not they differ.
void TKeyValue::AssignTo(TKey& key) const {
    key.SetCol(Col);
    key.SetRow(Row);
    key.SetNumber(Number);
    key.SetText(Text);
    key.SetKeyType(KeyType);
    key.SetRepeatKey(RepeatKey);
    AssignNotes(Notes, *key.Notes());
    if (!Picture->Matches(*key.Picture()))
        Picture->AssignTo(*key.Picture());
    // Assigning a code list clears it and appends each code again, so the comparison spares that
    // work for a key where only the caption changed.
    if (!PressCodes->Matches(*key.PressCodes()))
        PressCodes->AssignTo(*key.PressCodes());
    if (!ReleaseCodes->Matches(*key.ReleaseCodes()))
        ReleaseCodes->AssignTo(*key.ReleaseCodes());
}

// Written out because a defaulted comparison would compare the shared pointers by address, and
// equal parts built separately would then count as different.
bool TKeyValue::operator==(const TKeyValue& other) const {
    return Col == other.Col && Row == other.Row && Number == other.Number &&
           KeyType == other.KeyType && RepeatKey == other.RepeatKey && Text == other.Text &&
           Notes == other.Notes && SameValue(Picture, other.Picture) &&
           SameValue(PressCodes, other.PressCodes) && SameValue(ReleaseCodes, other.ReleaseCodes);
}

TActionValue TActionValue::Of(const TCodeAction& action) {
    return {action.Notes()->GetBytes(), TCodesValue::Of(*action.Codes())};
}

// The codes are rewritten even when equal; only the melody is compared first.
void TActionValue::AssignTo(TCodeAction& action) const {
    AssignNotes(Notes, *action.Notes());
    Codes.AssignTo(*action.Codes());
}

TMSRValue TMSRValue::Of(const TMSR& msr) {
    TMSRValue value;
    value.Notes = msr.Notes()->GetBytes();
    // The reader's own track count is recorded, not the fixed TrackCount, so AssignTo can bring
    // back a different number of tracks.
    for (int i = 0; i < msr.Tracks()->Count(); ++i) {
        const TMSRTrack& track = *msr.Tracks()->Items(i);
        value.Tracks.push_back(
            {track.Enabled(), TCodesValue::Of(*track.Prefix()), TCodesValue::Of(*track.Suffix())});
    }
    value.SendEnter = msr.SendEnter();
    value.LockOnErr = msr.LockOnErr();
    value.LightIndication = msr.LightIndication();
    return value;
}

void TMSRValue::AssignTo(TMSR& msr) const {
    AssignNotes(Notes, *msr.Notes());
    TMSRTracks& tracks = *msr.Tracks();
    // Deleting a track detaches it from its owner, which lowers Count and ends the loop. With 5
    // tracks and 3 kept, indexes 4 and 3 go and the first three nodes stay in place.
    while (tracks.Count() > int(Tracks.size()))
        delete tracks.Items(tracks.Count() - 1);
    // Add appends to the end and captions the track by its new number.
    while (tracks.Count() < int(Tracks.size()))
        tracks.Add();
    for (size_t i = 0; i < Tracks.size(); ++i) {
        TMSRTrack& track = *tracks.Items(int(i));
        track.SetEnabled(Tracks[i].Enabled);
        Tracks[i].Prefix.AssignTo(*track.Prefix());
        Tracks[i].Suffix.AssignTo(*track.Suffix());
    }
    msr.SetSendEnter(SendEnter);
    msr.SetLockOnErr(LockOnErr);
    msr.SetLightIndication(LightIndication);
}

TKeyLockValue TKeyLockValue::Of(const TKeyLock& keyLock) {
    TKeyLockValue value;
    for (int i = 0; i < keyLock.Count(); ++i) {
        const TKeyPosition& position = *keyLock.Items(i);
        value.Positions.push_back({TActionValue::Of(position), position.PosType(),
                                   position.LockEnabled(), position.NcrEmulation(),
                                   position.NixdorfEmulation()});
    }
    return value;
}

void TKeyLockValue::AssignTo(TKeyLock& keyLock) const {
    // The count is set before the loop, which indexes one position for each kept value.
    keyLock.SetCount(int(Positions.size()));
    for (size_t i = 0; i < Positions.size(); ++i) {
        TKeyPosition& position = *keyLock.Items(int(i));
        const TPosition& kept = Positions[i];
        kept.Action.AssignTo(position);
        // The type is kept as a plain byte, hence the cast back to the enumeration.
        position.SetPosType(TPosType(kept.PosType));
        position.SetLockEnabled(kept.LockEnabled);
        position.SetNcrEmulation(kept.NcrEmulation);
        position.SetNixdorfEmulation(kept.NixdorfEmulation);
    }
}

namespace {

TIButtonValue::TKey IButtonKeyOf(const TIButtonKey& key) {
    return {TActionValue::Of(key), key.Number(), key.Registered(), key.CodeType()};
}

// Leaves the key unregistered: the numbers were accepted when they were set, so they are given
// back before any key of the list counts as registered again.
void AssignIButtonKey(const TIButtonValue::TKey& kept, TIButtonKey& key) {
    kept.Action.AssignTo(key);
    key.SetRegistered(false);
    key.SetNumber(kept.Number);
    key.SetCodeType(TIButtonKeyType(kept.CodeType));
}

} // namespace

TIButtonValue TIButtonValue::Of(const TIButton& iButton) {
    TIButtonValue value;
    value.Notes = iButton.Notes()->GetBytes();
    value.SendCode = iButton.SendCode();
    value.Prefix = TCodesValue::Of(*iButton.Prefix());
    value.Suffix = TCodesValue::Of(*iButton.Suffix());
    value.DefKey = IButtonKeyOf(*iButton.DefKey());
    for (int i = 0; i < iButton.RegKeys()->Count(); ++i)
        value.RegKeys.push_back(IButtonKeyOf(*iButton.RegKeys()->Items(i)));
    return value;
}

// Rebuilds the registered keys from an empty list, while the default key node is kept and
// overwritten.
void TIButtonValue::AssignTo(TIButton& iButton) const {
    AssignNotes(Notes, *iButton.Notes());
    iButton.SetSendCode(SendCode);
    Prefix.AssignTo(*iButton.Prefix());
    Suffix.AssignTo(*iButton.Suffix());
    AssignIButtonKey(DefKey, *iButton.DefKey());
    // The default key is no member of the list, so its mark can go back at once.
    iButton.DefKey()->SetRegistered(DefKey.Registered);
    TIButtonKeys& keys = *iButton.RegKeys();
    // Starting empty makes the key from the n-th Add match RegKeys[n], which the second loop
    // relies on.
    keys.Clear();
    // Two passes are needed: with two kept keys, both numbers are set while both are unregistered,
    // and only then are the marks restored. In a single pass the second number would be set while
    // the first key was already registered.
    for (const TKey& kept : RegKeys)
        AssignIButtonKey(kept, *keys.Add());
    for (size_t i = 0; i < RegKeys.size(); ++i)
        keys.Items(int(i))->SetRegistered(RegKeys[i].Registered);
}

TScrollWheelValue TScrollWheelValue::Of(const TScrollWheel& wheel) {
    // The order must follow the fields of TScrollWheelValue; the four share one type, so a swap
    // would go unnoticed by the compiler.
    return {TActionValue::Of(*wheel.ScrollUp()), TActionValue::Of(*wheel.ScrollDown()),
            TActionValue::Of(*wheel.SingleClick()), TActionValue::Of(*wheel.DoubleClick())};
}

void TScrollWheelValue::AssignTo(TScrollWheel& wheel) const {
    ScrollUp.AssignTo(*wheel.ScrollUp());
    ScrollDown.AssignTo(*wheel.ScrollDown());
    SingleClick.AssignTo(*wheel.SingleClick());
    DoubleClick.AssignTo(*wheel.DoubleClick());
}
