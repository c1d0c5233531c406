#include "BinLayoutFixture.h"
#include "model/IButton.h"
#include "model/KeyLock.h"
#include "model/LayoutDiff.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"
#include "support/HexText.h"

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <tuple>

using namespace binlayout;

namespace {

QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(BinLayoutTest, FormatsServeTheirVersionRanges) {
    const std::tuple<TBinLayoutFormat*, const char*, int, int> cases[] = {
        {bin30, "Tastix image, program 3.0 (*.bin)|*.bin", 0x020B, 0xFFFF},
        {bin28, "Tastix image, program 2.8 (*.bin)|*.bin", 0x0200, 0x020A},
        {bin13, "Tastix image, program 1.3 (*.bin)|*.bin", 0x0100, 0x01FF},
    };
    for (const auto& [format, filter, min, max] : cases) {
        EXPECT_EQ(format->GetFilter(), QLatin1String(filter));
        EXPECT_EQ(format->GetMinVersion(), min);
        EXPECT_EQ(format->GetMaxVersion(), max);
    }
    EXPECT_EQ(&registry.FormatForVersion(0x020B), bin30);
    EXPECT_EQ(&registry.FormatForVersion(0x020A), bin28);
    EXPECT_EQ(&registry.FormatForVersion(0x0000), bin13);
}

// One layer, one macro key, no reader, no key lock positions, an iButton reader that sends its
// data, an empty wheel, no groups. The layout never met a device (KeyCount 0): the key slot
// count comes from the model, so the key is stored.
TEST_F(BinLayoutTest, WritesTheSmallestWholeImageByteForByteAndReadsItBack) {
    auto layout = NewLayout(OneKeyModel);
    ASSERT_EQ(layout->KeyCount(), 0);
    TKey& key = *layout->Layers()->Items(0)->Keys()->Items(0);
    key.SetKeyType(ktMacros);
    layout->SetProgramVersion(523);

    const QByteArray image = bin30->SaveToText(*layout);
    EXPECT_EQ(BytesToHex(image), QStringLiteral("1F0004000E00FFFF120012001600"
                                                "40000000"
                                                "60000000"
                                                "400000000000000000"
                                                "0B0256032900"
                                                "0A020003"));

    auto loaded = Load(*bin30, image);
    EXPECT_EQ(loaded->KeyboardID(), OneKeyModel);
    EXPECT_EQ(loaded->ProgramVersion(), 523);
    EXPECT_EQ(loaded->Version(), 522);
    EXPECT_EQ(loaded->KeyGroups()->Count(), 0);
    const TLayer& layer = *loaded->Layers()->Items(0);
    EXPECT_EQ(layer.Keys()->Items(0)->KeyType(), ktMacros);
    EXPECT_FALSE(layer.Keys()->Items(0)->RepeatKey());
    EXPECT_TRUE(layer.IButton()->SendCode());
    EXPECT_EQ(layer.MSR()->Address(), TBinLayoutFormat::NoAddress);
    EXPECT_EQ(bin30->SaveToText(*loaded), image);
}

TEST_F(BinLayoutTest, LayerTableAndHeadersFollowLayerAndKeySlotCounts) {
    struct TCase {
        int Id, Cols, Layers;
        std::vector<quint16> Table;
        quint16 FirstRecord;
    };
    const TCase cases[] = {
        {30, 0, 1, {4}, 12},     // no keys: the header holds the four sections only
        {31, 3, 2, {6, 20}, 34}, // the layout of the image description
        {32, 5, 4, {10, 28, 46, 64}, 82},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        AddModel(keyboards, {c.Id, c.Cols, c.Cols ? 1 : 0, c.Layers, 0});
        auto layout = NewLayout(c.Id);
        for (int i = 0; i < layout->Layers()->Count(); ++i) {
            const TKeys& keys = *layout->Layers()->Items(i)->Keys();
            for (int k = 0; k < keys.Count(); ++k)
                keys.Items(k)->SetKeyType(ktMacros);
        }
        const QByteArray image = bin30->SaveToText(*layout);
        for (size_t i = 0; i < c.Table.size(); ++i)
            EXPECT_EQ(WordAt(image, 2 + 2 * qsizetype(i)), c.Table[i]);
        // The first record of layer 0: its first key, or its key lock when it has no keys.
        EXPECT_EQ(WordAt(image, c.Table[0] + (c.Cols ? 0 : 2)), c.FirstRecord);
    }
}

TEST_F(BinLayoutTest, KeyRecordsCarryTheLayerSwitchByte) {
    struct TCase {
        TKeyType Type;
        int Layer;
        bool Repeat;
        quint8 SFB;
        TKeyType ReadBack;
    };
    const TCase cases[] = {
        {ktMacros, 0, false, 0x40, ktMacros}, {ktMacros, 1, true, 0x50, ktMacros},
        {ktGoUp, 3, false, 0x41, ktGo1},      {ktGoUp, 1, false, 0x45, ktGo3},
        {ktGoDown, 0, false, 0x47, ktGo4},    {ktGoDown, 2, true, 0x53, ktGo2},
        {ktGo3, 0, false, 0x45, ktGo3},       {ktTemp2, 0, false, 0x4B, ktTemp2},
        {ktTemp4, 1, true, 0x5F, ktTemp4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << " on layer " << c.Layer);
        auto layout = NewLayout(ReaderModel);
        TKey& key = *layout->Layers()->Items(c.Layer)->Keys()->Items(0);
        key.SetKeyType(c.Type);
        key.SetRepeatKey(c.Repeat);
        // Only macros store their codes.
        key.PressCodes()->SetText(QStringLiteral("+A -A"));
        if (c.Type == ktMacros)
            key.PressCodes()->Clear();

        const QByteArray image = bin30->SaveToText(*layout);
        const quint16 header = WordAt(image, 2 + 2 * c.Layer);
        EXPECT_EQ(BytesToHex(image.mid(WordAt(image, header), 4)),
                  BytesToHex(QByteArray(1, char(c.SFB)) + QByteArray(3, '\0')));

        auto loaded = Load(*bin30, image);
        const TKey& read = *loaded->Layers()->Items(c.Layer)->Keys()->Items(0);
        EXPECT_EQ(read.KeyType(), c.ReadBack);
        EXPECT_EQ(read.RepeatKey(), c.Repeat);
        EXPECT_TRUE(read.PressCodes()->IsEmpty());
    }
}

// format, model, iButton SendCode
class BinLayoutRoundTrip : public BinLayoutTest,
                           public testing::WithParamInterface<std::tuple<const char*, int, bool>> {
protected:
    TBinLayoutFormat& Format() {
        const QLatin1String name(std::get<0>(GetParam()));
        return name == QLatin1String("3.0")   ? static_cast<TBinLayoutFormat&>(*bin30)
               : name == QLatin1String("2.8") ? static_cast<TBinLayoutFormat&>(*bin28)
                                              : *bin13;
    }
    bool HasSections() { return &Format() == bin30; }
};

TEST_P(BinLayoutRoundTrip, KeepsEveryFieldTheImageHolds) {
    const auto [name, modelId, sendCode] = GetParam();
    auto layout = NewLayout(modelId);
    FillLayout(*layout, sendCode);

    const QByteArray image = Format().SaveToText(*layout);
    auto loaded = Load(Format(), image);
    EXPECT_EQ(DescribeImageFields(*loaded, HasSections()),
              DescribeImageFields(*layout, HasSections()));
    // Without the unreferenced records of grouped keys, the image comes back byte for byte.
    if (!HasSections()) {
        EXPECT_EQ(BytesToHex(Format().SaveToText(*loaded)), BytesToHex(image));
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BinLayoutRoundTrip,
                         testing::Combine(testing::Values("3.0", "2.8", "1.3"),
                                          testing::Values(int(NoReaderModel), int(ReaderModel)),
                                          testing::Bool()));

// Byte-form sequences read back exactly as the sequence itself decodes bytes: one- and
// two-byte codes, the break of an extended key, and, after a byte that no table names, the
// rest as one raw code.
TEST_F(BinLayoutTest, ReadsByteFormSequencesAsTheSequenceDecodesThem) {
    const QByteArray bytes = QByteArray::fromHex("1CE075E0F0751CF01C7F1CE0");
    TScanCodes expected;
    expected.AddBytes(bytes);
    auto layout = NewLayout(ReaderModel);
    TKey& key = *layout->Layers()->Items(0)->Keys()->Items(0);
    key.SetKeyType(ktMacros);
    key.PressCodes()->AddBytes(bytes);
    key.ReleaseCodes()->AddBytes(bytes.left(3));

    auto loaded = Load(*bin30, bin30->SaveToText(*layout));
    const TKey& read = *loaded->Layers()->Items(0)->Keys()->Items(0);
    EXPECT_EQ(read.PressCodes()->GetText(), expected.GetText());
    EXPECT_EQ(read.PressCodes()->Count(), expected.Count());
    EXPECT_EQ(read.PressCodes()->GetBytes(), bytes);
    EXPECT_EQ(read.ReleaseCodes()->GetText(), QStringLiteral("+A +Up"));
}

TEST_F(BinLayoutTest, GroupedKeysPointAtTheirMastersRecord) {
    const auto imageOf = [this](TBinLayoutFormat& format, bool grouped) {
        auto layout = NewLayout(NoReaderModel);
        TKeys& keys = *layout->Layers()->Items(0)->Keys();
        keys.FindKey(1, 1)->SetKeyType(ktMacros);
        keys.FindKey(2, 1)->SetKeyType(ktMacros);
        keys.FindKey(2, 1)->PressCodes()->SetText(QStringLiteral("+B -B"));
        if (grouped)
            layout->KeyGroups()->Add()->SetRect({1, 1, 2, 1});
        return format.SaveToText(*layout);
    };
    const qsizetype memberRecord = 1 + (1 + 3) + 1 + 1; // SFB, press "+B -B", release, notes
    const qsizetype groupEntry = 4;
    for (TBinLayoutFormat* format :
         {static_cast<TBinLayoutFormat*>(bin30), static_cast<TBinLayoutFormat*>(bin28)}) {
        SCOPED_TRACE(format->GetFilter().toStdString());
        const QByteArray plain = imageOf(*format, false);
        const QByteArray grouped = imageOf(*format, true);
        const quint16 header = WordAt(grouped, 2);
        EXPECT_EQ(WordAt(grouped, header + 2), WordAt(grouped, header)) << "slot of key 2";
        EXPECT_NE(WordAt(plain, header + 2), WordAt(plain, header));
        // 3.0 keeps the member's own record, unreferenced; 2.8 stores one record per group.
        EXPECT_EQ(grouped.size() - groupEntry,
                  format == bin30 ? plain.size() : plain.size() - memberRecord);

        auto loaded = Load(*format, grouped);
        const TKey& member = *loaded->Layers()->Items(0)->Keys()->FindKey(2, 1);
        EXPECT_TRUE(member.PressCodes()->IsEmpty()) << "the member reads its master's record";
        EXPECT_EQ(loaded->KeyGroups()->Items(0)->Rect(), (TCellRect{1, 1, 2, 1}));
    }
}

// Images of older writers store the presses of a sequence as 16-bit words and leave bit 6
// of the record's flag byte clear; each record says for itself which form it uses.
TEST_F(BinLayoutTest, ReadsWordFormSequencesOfRecordsWithoutBit6) {
    TBinStream image;
    const auto word = [&image](quint16 value) {
        image.WriteWord(value);
    };
    const auto byte = [&image](quint8 value) {
        image.WriteByte(value);
    };
    const auto patch = [&image](qint64 at, qint64 value) {
        const qint64 end = image.Position();
        image.SetPosition(at);
        image.WriteWord(static_cast<quint16>(value));
        image.SetPosition(end);
    };
    word(0);                                           // U, patched below
    word(4);                                           // layer table
    word(14), word(0), word(0), word(0), word(0);      // key 1, reader, key lock, iButton, wheel
    byte(0x10);                                        // key: a repeated macro in word form
    byte(3), word(0x001C), word(0x0032), word(0xE075); // presses of A, B and Up
    byte(1), word(0x005A);                             // release: ENTER
    byte(0);                                           // no notes
    patch(6, image.Position());
    byte(0x11);                     // reader: track 1 on, stop on error
    byte(1), word(0x0021), byte(0); // track 1 prefix C, empty suffix
    byte(0);
    patch(8, image.Position());
    byte(0x08);                     // key lock position: a macro with keyboard lock
    byte(1), word(0x0023), byte(0); // D
    patch(10, image.Position());
    byte(0x00); // iButton: search the list, word form
    byte(1);    // one registered key
    const qint64 entry = image.Position();
    word(0), byte(1), byte(0x42); // its record offset, number 42
    const qint64 defaultEntry = image.Position();
    word(0);
    patch(entry, image.Position());
    byte(0x00), byte(1), word(0x0024), byte(0); // send E, word form
    patch(defaultEntry, image.Position());
    byte(0x43), byte(1), byte(0x2B), byte(0); // switch to layer 2, byte form: F make only
    patch(12, image.Position());
    byte(0x00);                     // wheel in word form
    byte(1), word(0x002C), byte(0); // scroll up: T
    for (int i = 0; i < 3; ++i)
        byte(0), byte(0);
    patch(0, image.Position());
    word(0x0201), word(0), word(0), word(0x020A), byte(0), byte(WordFormModel);

    auto loaded = Load(*bin30, image.Data());
    const TLayer& layer = *loaded->Layers()->Items(0);
    const TKey& key = *layer.Keys()->Items(0);
    EXPECT_EQ(key.KeyType(), ktMacros);
    EXPECT_TRUE(key.RepeatKey());
    EXPECT_EQ(key.PressCodes()->GetText(), QStringLiteral("+A +B +Up -A -B -Up"));
    EXPECT_EQ(key.ReleaseCodes()->GetText(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_EQ(layer.MSR()->Tracks()->Items(0)->Prefix()->GetText(), QStringLiteral("+C -C"));
    EXPECT_TRUE(layer.MSR()->LockOnErr());
    EXPECT_TRUE(layer.KeyLock()->Items(0)->LockEnabled());
    EXPECT_EQ(layer.KeyLock()->Items(0)->Codes()->GetText(), QStringLiteral("+D -D"));
    const TIButton& iButton = *layer.IButton();
    EXPECT_FALSE(iButton.SendCode());
    ASSERT_EQ(iButton.RegKeys()->Count(), 1);
    EXPECT_EQ(iButton.RegKeys()->Items(0)->NumberHex(), QStringLiteral("42"));
    EXPECT_EQ(iButton.RegKeys()->Items(0)->Codes()->GetText(), QStringLiteral("+E -E"));
    EXPECT_EQ(iButton.DefKey()->CodeType(), ctGo2);
    EXPECT_EQ(iButton.DefKey()->Codes()->GetText(), QStringLiteral("+F"));
    EXPECT_EQ(layer.ScrollWheel()->ScrollUp()->Codes()->GetText(), QStringLiteral("+T -T"));
}

TEST_F(BinLayoutTest, Files28And13DifferOnlyInProgramVersionAndChecksum) {
    auto layout = NewLayout(ReaderModel);
    FillLayout(*layout, true);
    QTemporaryDir dir;
    const QString name28 = dir.filePath(QStringLiteral("layout28.bin"));
    const QString name13 = dir.filePath(QStringLiteral("layout13.bin"));
    bin28->SaveToFile(*layout, name28);
    EXPECT_EQ(layout->ProgramVersion(), 0x0200);
    bin13->SaveToFile(*layout, name13);
    EXPECT_EQ(layout->ProgramVersion(), 0x0100);
    EXPECT_EQ(layout->FileName(), name13);

    const QByteArray file28 = ReadFile(name28);
    const QByteArray file13 = ReadFile(name13);
    ASSERT_EQ(file28.size(), file13.size());
    const quint16 u = WordAt(file28, 0);
    EXPECT_EQ(WordAt(file28, u), 0x0200);
    EXPECT_EQ(WordAt(file13, u), 0x0100);
    EXPECT_EQ(WordAt(file28, u + 2) - WordAt(file13, u + 2), 2 - 1) << "the checksum";
    for (qsizetype i = 0; i < file28.size(); ++i) {
        if (i < u || i >= u + 4) {
            EXPECT_EQ(file28[i], file13[i]) << "byte " << i;
        }
    }

    auto loaded = NewLayout(ReaderModel);
    bin13->LoadFromFile(*loaded, name13);
    EXPECT_EQ(loaded->ProgramVersion(), 0x0100);
    EXPECT_EQ(loaded->FileName(), name13);
    EXPECT_FALSE(loaded->IsModified());
}

TEST_F(BinLayoutTest, Image28LeavesIButtonAndWheelAlone) {
    auto source = NewLayout(ReaderModel);
    FillLayout(*source, false);
    const QByteArray image = bin28->SaveToText(*source);

    auto target = NewLayout(ReaderModel);
    TLayer& layer = *target->Layers()->Items(1);
    layer.IButton()->Prefix()->SetText(QStringLiteral("+K -K"));
    layer.ScrollWheel()->DoubleClick()->Codes()->SetText(QStringLiteral("+L -L"));
    bin28->LoadFromText(*target, image);
    EXPECT_TRUE(layer.IButton()->SendCode());
    EXPECT_EQ(layer.IButton()->Prefix()->GetText(), QStringLiteral("+K -K"));
    EXPECT_TRUE(layer.IButton()->RegKeys()->IsEmpty());
    EXPECT_EQ(layer.ScrollWheel()->DoubleClick()->Codes()->GetText(), QStringLiteral("+L -L"));
    EXPECT_EQ(DescribeImageFields(*target, false), DescribeImageFields(*source, false));
}

TEST_F(BinLayoutTest, KeySlotsFollowTheDevicesKeyCountWhenItHasOne) {
    auto layout = NewLayout(NoReaderModel);
    FillLayout(*layout, true);
    const QByteArray fromModel = bin30->SaveToText(*layout);
    layout->SetKeyCount(6);
    EXPECT_EQ(bin30->SaveToText(*layout), fromModel) << "the model has six keys";

    // A device with fewer slots: keys without a slot are stored nowhere and read as unassigned.
    layout->SetKeyCount(4);
    const QByteArray image = bin30->SaveToText(*layout);
    EXPECT_EQ(WordAt(image, 2), 6);
    EXPECT_EQ(WordAt(image, 4), 6 + 2 * 4 + 8);
    auto loaded = NewLayout(NoReaderModel);
    loaded->SetKeyCount(4);
    bin30->LoadFromText(*loaded, image);
    const TKeys& keys = *loaded->Layers()->Items(0)->Keys();
    EXPECT_EQ(keys.FindByNumber(4)->KeyType(),
              layout->Layers()->Items(0)->Keys()->Items(3)->KeyType());
    EXPECT_EQ(keys.FindByNumber(5)->KeyType(), ktNone);
    EXPECT_EQ(keys.FindByNumber(6)->KeyType(), ktNone);
}

// A device reporting fewer key slots than the model has keys: every format gives each layer
// header exactly that many slots, then the section addresses, so no header runs into the
// next one or into the records, and the image reads back as written.
TEST_F(BinLayoutTest, KeySlotsBelowTheModelsKeyCountKeepHeadersInPlace) {
    constexpr int keySlots = 3; // the model has 8 keys: 8 + 2 words would not fit in 3 + 4
    for (TBinLayoutFormat* format :
         {static_cast<TBinLayoutFormat*>(bin30), static_cast<TBinLayoutFormat*>(bin28),
          static_cast<TBinLayoutFormat*>(bin13)}) {
        SCOPED_TRACE(format->GetFilter().toStdString());
        const bool withSections = format == bin30;
        auto layout = NewLayout(ReaderModel);
        FillLayout(*layout, true);
        for (int l = 0; l < layout->Layers()->Count(); ++l)
            for (int number = keySlots + 1; number <= 8; ++number)
                layout->Layers()->Items(l)->Keys()->FindByNumber(number)->SetKeyType(ktNone);
        layout->SetKeyCount(keySlots);
        const QByteArray image = format->SaveToText(*layout);

        const qint64 records = TBinLayoutFormat::HeaderSize(4, keySlots);
        for (int l = 0; l < 4; ++l) {
            const TLayer& layer = *layout->Layers()->Items(l);
            const quint16 header = WordAt(image, 2 + 2 * l);
            EXPECT_EQ(header, 10 + l * (2 * keySlots + 8));
            EXPECT_EQ(WordAt(image, header + 2 * keySlots), layer.MSR()->Address());
            EXPECT_EQ(WordAt(image, header + 2 * keySlots + 2), layer.KeyLock()->Address());
            EXPECT_GE(layer.MSR()->Address(), records);
        }
        auto loaded = NewLayout(ReaderModel);
        loaded->SetKeyCount(keySlots);
        format->LoadFromText(*loaded, image);
        EXPECT_EQ(DescribeImageFields(*loaded, withSections),
                  DescribeImageFields(*layout, withSections));
    }
}

// Old images store presses as up to 255 code words and leave the releases to the reader: the
// sequence takes all of it, even where it grows past what one byte can count.
TEST_F(BinLayoutTest, ReadsWordFormSequencesLongerThanTheByteFormHolds) {
    TBinStream image;
    image.WriteWord(0); // U, patched below
    image.WriteWord(4); // layer table
    image.WriteWord(14);
    for (int section = 0; section < 4; ++section)
        image.WriteWord(TBinLayoutFormat::NoAddress);
    image.WriteByte(0x00); // a macro in word form
    image.WriteByte(200);
    for (int i = 0; i < 200; ++i)
        image.WriteWord(i % 2 ? 0xE075 : 0x001C); // Up (extended) and A
    image.WriteByte(0), image.WriteByte(0);       // no release codes, no notes
    const qint64 userData = image.Position();
    image.WriteWord(0x0201), image.WriteWord(0), image.WriteWord(0), image.WriteWord(0x020A);
    image.WriteByte(0), image.WriteByte(WordFormModel);
    image.SetPosition(0);
    image.WriteWord(static_cast<quint16>(userData));

    auto loaded = Load(*bin30, image.Data());
    const TScanCodes& press = *loaded->Layers()->Items(0)->Keys()->Items(0)->PressCodes();
    ASSERT_EQ(press.Count(), 400);
    EXPECT_EQ(press.GetBytes().size(), 100 * (2 + 3) + 100 * (1 + 2));
    EXPECT_EQ(press.Items(399)->GetText(), QStringLiteral("-Up"));
    // Written back, the byte form cannot count it: refused with the key named, not cut.
    EXPECT_EQ(ErrorOf([&] { bin30->SaveToText(*loaded); }),
              QStringLiteral("Layer 1. Button (1, 1). Press scancodes: 800 bytes of scancodes, a "
                             "binary layout holds at most 255"));
}

// An image holds as many key lock positions as the model has, whatever the layout holds:
// fewer are written as empty positions, more are left out. Either way the image reads back,
// and its own comparison finds it equal to the layout written.
TEST_F(BinLayoutTest, KeyLockPositionsFollowTheModelsCount) {
    const int modelPositions = Model(ReaderModel)->KeyPos();
    const std::pair<TBinLayoutFormat*, TDiffScope> formats[] = {{bin30, dsImage30},
                                                                {bin28, dsImage28}};
    const int lastLayer = Model(ReaderModel)->Layers() - 1;
    for (const auto& [format, scope] : formats) {
        for (const int layerIndex : {0, lastLayer}) {
            for (const int count : {0, modelPositions - 1, modelPositions, modelPositions + 2,
                                    TKeyLock::MaxPositions}) {
                SCOPED_TRACE(format->GetFilter().toStdString() + ", layer " +
                             std::to_string(layerIndex) + ", " + std::to_string(count) +
                             " positions");
                auto layout = NewLayout(ReaderModel);
                TKeyLock& keyLock = *layout->Layers()->Items(layerIndex)->KeyLock();
                keyLock.SetCount(count);
                for (int i = 0; i < count; ++i) {
                    keyLock.Items(i)->Codes()->SetText(QStringLiteral("+A -A"));
                    keyLock.Items(i)->SetNixdorfEmulation(true);
                }
                // A neighbour section after the key lock shows that nothing slipped.
                layout->Layers()->Items(layerIndex)->Keys()->Items(0)->SetKeyType(ktGo2);

                std::unique_ptr<TKBLayout> read;
                ASSERT_NO_THROW(read = Load(*format, format->SaveToText(*layout)));
                EXPECT_TRUE(CompareLayouts(*layout, *read, scope).empty());
                for (int l = 0; l <= lastLayer; ++l) {
                    const TKeyLock& readLock = *read->Layers()->Items(l)->KeyLock();
                    ASSERT_EQ(readLock.Count(), modelPositions) << "layer " << l;
                    for (int i = 0; i < modelPositions; ++i) {
                        const bool set = l == layerIndex && i < count;
                        EXPECT_EQ(readLock.Items(i)->NixdorfEmulation(), set) << l << ", " << i;
                        EXPECT_EQ(readLock.Items(i)->Codes()->GetText(),
                                  set ? QStringLiteral("+A -A") : QString());
                    }
                }
                EXPECT_EQ(read->Layers()->Items(layerIndex)->Keys()->Items(0)->KeyType(), ktGo2);
            }
        }
    }
}

// The image, not the layout read into, gives the count.
TEST_F(BinLayoutTest, ReadingAnImageRestoresTheModelsPositionCount) {
    auto layout = NewLayout(ReaderModel);
    const QByteArray image = bin30->SaveToText(*layout);
    layout->Layers()->Items(0)->KeyLock()->SetCount(TKeyLock::MaxPositions);
    bin30->LoadFromText(*layout, image);
    EXPECT_EQ(layout->Layers()->Items(0)->KeyLock()->Count(), Model(ReaderModel)->KeyPos());
}
