/*
 * Writes and reads the records of one layer for images that carry an iButton reader and a scroll
 * wheel. On saving, the records go into the shared stream first and each component remembers the
 * address where its record starts; SaveLayerHeader, called once the records of all layers exist,
 * writes those addresses out. Loading runs the other way: LoadLayerHeader puts the addresses into
 * the components and LoadLayer follows them. Each save method has a load method that must read the
 * same fields in the same order, since nothing in the stream marks where a field begins.
 */
#include "formats/BinLayout30.h"

#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/LogFile.h"

#include <vector>

namespace {

// Set in the first byte of the iButton, iButton key and scroll wheel records; the load methods
// hand that byte to IsWordForm to learn how the scancodes are stored.
constexpr quint8 ByteForm = 0x40;
// Tells the two iButton record bodies apart: prefix, suffix and notes when set, the table of
// registered keys when clear.
constexpr quint8 SendCodeFlag = 0x20;

// iButton key flags: bit 0 marks a layer switch, bits 1-2 give the layer.
quint8 IButtonKeyFlags(TIButtonKeyType type) {
    switch (type) {
    case ctGo1:
    case ctGo2:
    case ctGo3:
    case ctGo4:
        // Needs ctGo1 to ctGo4 to be consecutive: ctGo3 gives 1 | 2 << 1, which is 5.
        return static_cast<quint8>(1 | (type - ctGo1) << 1);
    default:
        return 0;
    }
}

// Inverse of IButtonKeyFlags. The mask drops ByteForm, so 0x45 becomes 5 and gives ctGo3; an even
// value lacks the switch bit and gives ctNone.
TIButtonKeyType IButtonKeyType(quint8 flags) {
    switch (flags & 7) {
    case 1:
        return ctGo1;
    case 3:
        return ctGo2;
    case 5:
        return ctGo3;
    case 7:
        return ctGo4;
    default:
        return ctNone;
    }
}

// The order here is the order of the items in the image. Saving and loading both use it, so
// changing it would load existing images into the wrong items.
template <class F> void ForEachWheelItem(const TScrollWheel& wheel, F&& action) {
    for (TWheelItem* item :
         {wheel.ScrollUp(), wheel.ScrollDown(), wheel.SingleClick(), wheel.DoubleClick()})
        action(*item);
}

} // namespace

QString TBinLayout30::GetFilter() const {
    return QStringLiteral("Tastix image, program 3.0 (*.bin)|*.bin");
}

void TBinLayout30::SaveLayer(TLayer& layer, int layerIndex) {
    LogStep("SaveLayer");
    SetLayerNo(*layer.Keys(), layerIndex);
    SaveKeys(*layer.Keys(), false);
    SaveMSR(*layer.MSR());
    SaveKeyLock(*layer.KeyLock());
    SaveIButton(*layer.IButton());
    SaveScrollWheel(*layer.ScrollWheel());
}

void TBinLayout30::SaveLayerHeader(const TLayer& layer) {
    LogStep("SaveLayerHeader");
    SaveKeySlots(*layer.Keys(), keySlots_);
    // These four words fill the 8 bytes that LayerHeaderOffset reserves after the key slots;
    // LoadLayerHeader reads them in the same order.
    stream_.WriteWord(layer.MSR()->Address());
    stream_.WriteWord(layer.KeyLock()->Address());
    stream_.WriteWord(layer.IButton()->Address());
    stream_.WriteWord(layer.ScrollWheel()->Address());
}

void TBinLayout30::SaveIButton(TIButton& iButton) {
    LogStep("SaveIButton");
    iButton.SetAddress(CurrentAddress());
    stream_.WriteByte(ByteForm | (iButton.SendCode() ? SendCodeFlag : 0));
    if (iButton.SendCode()) {
        SaveCodes(*iButton.Prefix());
        SaveCodes(*iButton.Suffix());
        SaveNotes(*iButton.Notes());
    } else {
        SaveIButtonKeys(iButton);
    }
}

// Stores a count, then for each key a record offset, the number's length and the number, then one
// more offset for the default key, which has no number here. Two registered keys therefore give
// three offsets and three records.
void TBinLayout30::SaveIButtonKeys(const TIButton& iButton) {
    LogStep("SaveIButtonKeys");
    const TIButtonKeys& keys = *iButton.RegKeys();
    CheckCount(keys.Count(), &iButton, QStringLiteral("registered keys"));
    stream_.WriteByte(static_cast<quint8>(keys.Count()));
    // The table first, with record offsets filled in as the records follow it.
    std::vector<const TIButtonKey*> records;
    std::vector<qint64> offsetSlots;
    for (int i = 0; i < keys.Count(); ++i) {
        const TIButtonKey& key = *keys.Items(i);
        records.push_back(&key);
        offsetSlots.push_back(stream_.Position());
        stream_.WriteWord(0);
        const QByteArray& number = key.Number();
        CheckCount(number.size(), &iButton,
                   QStringLiteral("bytes in the number of key %1").arg(key.KeyName()));
        stream_.WriteByte(static_cast<quint8>(number.size()));
        stream_.WriteString(number);
    }
    records.push_back(iButton.DefKey());
    offsetSlots.push_back(stream_.Position());
    stream_.WriteWord(0);
    for (size_t i = 0; i < records.size(); ++i) {
        // Records are appended, so the current size is where the next one starts. Writing the
        // offset moves the position back into the table; without the second jump the record would
        // overwrite what follows that slot.
        const qint64 record = stream_.Size();
        SetStreamPosition(offsetSlots[i]);
        stream_.WriteWord(static_cast<quint16>(record));
        SetStreamPosition(record);
        SaveIButtonKey(*records[i]);
    }
}

void TBinLayout30::SaveIButtonKey(const TIButtonKey& key) {
    LogStep("SaveIButtonKey");
    stream_.WriteByte(ByteForm | IButtonKeyFlags(key.CodeType()));
    SaveCodes(*key.Codes());
    SaveNotes(*key.Notes());
}

void TBinLayout30::SaveScrollWheel(TScrollWheel& wheel) {
    LogStep("SaveScrollWheel");
    wheel.SetAddress(CurrentAddress());
    stream_.WriteByte(ByteForm);
    ForEachWheelItem(wheel, [this](const TWheelItem& item) { SaveWheelItem(item); });
}

void TBinLayout30::SaveWheelItem(const TWheelItem& item) {
    LogStep("SaveWheelItem");
    SaveCodes(*item.Codes());
    SaveNotes(*item.Notes());
}

// LoadFromStream throws a general EParserError after this call, so the log is where the detail of
// the failure is kept.
void TBinLayout30::OnReadError(const EReadError& error) const {
    TLogFile::Instance().Error(QStringLiteral("LoadLayout: ") + error.Message());
}

void TBinLayout30::LoadLayerHeader(const TLayer& layer, int layerIndex) {
    LogStep("LoadLayerHeader");
    SeekLayerHeader(layer, layerIndex);
    LoadKeySlots(*layer.Keys(), keySlots_);
    layer.MSR()->SetAddress(ReadAddress());
    layer.KeyLock()->SetAddress(ReadAddress());
    layer.IButton()->SetAddress(ReadAddress());
    layer.ScrollWheel()->SetAddress(ReadAddress());
}

void TBinLayout30::LoadLayer(TLayer& layer) {
    LogStep("LoadLayer");
    LoadKeys(*layer.Keys());
    LoadMSR(*layer.MSR());
    LoadKeyLock(*layer.KeyLock());
    LoadIButton(*layer.IButton());
    LoadScrollWheel(*layer.ScrollWheel());
}

void TBinLayout30::LoadIButton(TIButton& iButton) {
    LogStep("LoadIButton");
    if (iButton.Address() == NoAddress)
        return;
    Seek(iButton.Address());
    const quint8 flags = stream_.ReadByte();
    iButton.SetSendCode(flags & SendCodeFlag);
    if (iButton.SendCode()) {
        LoadCodes(*iButton.Prefix(), IsWordForm(flags));
        LoadCodes(*iButton.Suffix(), IsWordForm(flags));
        LoadNotes(*iButton.Notes());
    } else {
        LoadIButtonKeys(iButton);
    }
}

void TBinLayout30::LoadIButtonKeys(TIButton& iButton) {
    LogStep("LoadIButtonKeys");
    TIButtonKeys& keys = *iButton.RegKeys();
    keys.Clear();
    const int count = stream_.ReadByte();
    for (int i = 0; i < count; ++i) {
        TIButtonKey& key = *keys.Add();
        const quint16 record = ReadAddress();
        const qint64 entry = stream_.Position();
        // The record lies elsewhere in the image while the key's number follows the offset in the
        // table, so the position is remembered and restored around the record.
        Seek(record);
        LoadIButtonKey(key);
        Seek(entry);
        const int length = stream_.ReadByte();
        key.SetNumber(stream_.ReadString(length));
    }
    // The loop leaves the position on the default key's offset, also when the count is zero.
    Seek(ReadAddress());
    LoadIButtonKey(*iButton.DefKey());
}

void TBinLayout30::LoadIButtonKey(TIButtonKey& key) {
    LogStep("LoadIButtonKey");
    const quint8 flags = stream_.ReadByte();
    key.SetCodeType(IButtonKeyType(flags));
    LoadCodes(*key.Codes(), IsWordForm(flags));
    LoadNotes(*key.Notes());
}

void TBinLayout30::LoadScrollWheel(TScrollWheel& wheel) {
    LogStep("LoadScrollWheel");
    if (wheel.Address() == NoAddress)
        return;
    Seek(wheel.Address());
    const quint8 flags = stream_.ReadByte();
    // One flags byte covers all four items, so they share one code form.
    ForEachWheelItem(wheel,
                     [this, flags](TWheelItem& item) { LoadWheelItem(item, IsWordForm(flags)); });
}

void TBinLayout30::LoadWheelItem(TWheelItem& item, bool wordForm) {
    LogStep("LoadWheelItem");
    LoadCodes(*item.Codes(), wordForm);
    LoadNotes(*item.Notes());
}
