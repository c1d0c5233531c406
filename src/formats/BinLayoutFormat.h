#pragma once

#include "formats/BinStream.h"
#include "formats/LayoutFormat.h"
#include "model/Key.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

class TCodeTable;
class TKeyLock;
class TKeyboard;
class TKeys;
class TLayer;
class TMSR;
class TNotes;
class TScanCodes;

// Base of the binary layout images that keyboards hold in their layout memory. The image is
// built in a working stream from 16-bit offsets to variable-length records; this class holds
// what the image versions share: key, reader and key lock records, sequences, notes, the layer
// table and the user data block. A format serves one call at a time.
class TBinLayoutFormat : public TKBLayoutFormat {
public:
    // Offsets are 16-bit, and 0xFFFF marks an absent record.
    static constexpr quint16 NoAddress = 0xFFFF;
    static constexpr qint64 MaxImageSize = 0xFFFF;
    // Counts in the image are single bytes.
    static constexpr int MaxItemCount = 0xFF;

    using TKBLayoutFormat::TKBLayoutFormat;

    // A binary file always carries the format's lowest program version.
    void SaveToFile(TKBLayout& layout, const QString& fileName) override;
    void SaveToStream(TKBLayout& layout, QIODevice& stream) override;
    void LoadFromStream(TKBLayout& layout, QIODevice& stream) override;

    // Key slots per layer header: the layout's key count, or, for a layout that never met a
    // device, the number of key definitions of its model.
    static int KeySlotCount(const TKBLayout& layout, const TKeyboard& keyboard);
    // Offset of the first record: the address word, the layer table and the layer headers.
    static qint64 HeaderSize(int layerCount, int keySlots);
    // Offset of the header of one layer.
    static quint16 LayerHeaderOffset(int layerCount, int keySlots, int layerIndex);

protected:
    // Class name in the step log lines.
    virtual QString LogName() const = 0;
    // The parts where the image versions differ.
    virtual void SaveLayer(TLayer& layer, int layerIndex) = 0;
    virtual void SaveLayerHeader(const TLayer& layer) = 0;
    virtual void LoadLayerHeader(const TLayer& layer, int layerIndex) = 0;
    virtual void LoadLayer(TLayer& layer) = 0;

    void SaveLayout(TKBLayout& layout);
    void LoadLayout(TKBLayout& layout);

    void LogStep(const char* step) const;

    // Writing.
    quint16 CurrentAddress() const { return static_cast<quint16>(stream_.Position()); }
    void SetStreamPosition(qint64 position);
    void UpdateMasterKeys(TKBLayout& layout) const;
    qint64 GetHeaderSize(const TKBLayout& layout);
    // Gives every key its layer index, for the targets of ktGoUp and ktGoDown.
    static void SetLayerNo(TKeys& keys, int layerIndex);
    void SaveKeys(TKeys& keys, bool masterRecordsOnly);
    void SaveKey(TKey& key);
    // Layer switch byte of a key record; uses the key's LayerNo for ktGoUp and ktGoDown.
    quint8 GetDefaultKeySFB(const TKey& key) const;
    void SaveCodes(const TScanCodes& codes);
    void SaveNotes(const TNotes& notes);
    void SaveMSR(TMSR& msr);
    void SaveKeyLock(TKeyLock& keyLock);
    void WriteLayerTable(const TKBLayout& layout);
    // Key addresses for logical numbers 1 to slotCount, at the position.
    void SaveKeySlots(const TKeys& keys, int slotCount);
    void SaveUserData(TKBLayout& layout);
    void SaveGroups(const TKBLayout& layout);
    // Refuses an image whose 16-bit offsets would wrap.
    static void CheckImageSize(qint64 size);
    // Refuses a count that the image's count byte cannot hold; the message names the context
    // element (when there is one) by its path, which is only built for the message.
    static void CheckCount(qint64 count, const TMComponent* context, const QString& what);

    // Reading. Every offset is checked against the image: one outside it is a read error.
    void Seek(qint64 offset);
    void LoadUserData(TKBLayout& layout);
    void LoadGroups(TKBLayout& layout);
    // Moves to the header of a layer; every key of the layer first loses its address, so a
    // key without a slot reads as unassigned.
    void SeekLayerHeader(const TLayer& layer, int layerIndex);
    quint16 ReadAddress() { return stream_.ReadWord(); }
    void LoadKeySlots(const TKeys& keys, int slotCount);
    void LoadKeys(TKeys& keys);
    void LoadKey(TKey& key);
    TKeyType SFBToKeyType(quint8 sfb) const;
    // Sequences of records whose flag byte lacks bit 6 are in the legacy word form.
    static bool IsWordForm(quint8 flags) { return (flags & 0x40) == 0; }
    void LoadCodes(TScanCodes& codes, bool wordForm);
    void LoadNotes(TNotes& notes);
    void LoadMSR(TMSR& msr);
    void LoadKeyLock(TKeyLock& keyLock);
    // Called before a read outside the image becomes "Invalid file format".
    virtual void OnReadError(const EReadError& error) const { (void)error; }

    TBinStream stream_;
    // The layout's model during one call; after reading, the model the image names.
    const TKeyboard* keyboard_ = nullptr;
    int keySlots_ = 0;
    // As the sequence's own AddBytes, with the code table's answers remembered.
    void AddCodeBytes(TScanCodes& codes, const QByteArray& bytes);
    const TScanCode* KnownCode(const TCodeTable& table, QByteArrayView code);

    // The code table's answers during one read, by code bytes (null: no such code). A
    // layout names the same few codes again and again.
    QHash<quint64, const TScanCode*> knownCodes_;
};
