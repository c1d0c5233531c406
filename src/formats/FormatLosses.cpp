/*
 * Counts, per kind of setting, the places of a layout that would not survive a save in a given
 * format, without running the save. FormatLosses turns the format's class into two flags, and a
 * TLossCounter walks the layers with them: keys for every format, the other sections for binary
 * images only. One counter array indexed by TKind gathers the results across layers, and Run turns
 * its non-zero entries into the list. These rules stand apart from the formats' own code, so a
 * change in what a format stores needs a matching change here.
 */
#include "formats/FormatLosses.h"

#include "formats/BinLayout30.h"
#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

#include <QCoreApplication>
#include <array>

namespace {

// English picks its own number; a translation has its plural forms for every count.
struct TLossTexts {
    const char* one;
    const char* many;
};

// Indexed by TFormatLoss::TKind, so the entries must keep the order of the enum: entry 4 is the
// text of lkGroupedKeyData. The size of this array also sets the number of counters in
// TLossCounter. The macro only marks the strings for extraction; Text() does the lookup and must
// use the same context name.
constexpr std::array<TLossTexts, 15> Texts = {{
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n key that sends no macro loses its codes"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n keys that send no macro lose their codes")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n key loses its picture or caption"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n keys lose their picture or caption")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n key loses its note"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n keys lose their note")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n unassigned key loses its sound or repeat"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n unassigned keys lose their sound or repeat")},
    {QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n grouped key becomes a copy of the first key of its group"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n grouped keys become copies of the first key of their group")},
    {QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n magnetic stripe reader section is lost: the model has no reader"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n magnetic stripe reader sections are lost: the model has no reader")},
    {QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n reader track that the model lacks loses its prefix and suffix"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n reader tracks that the model lacks lose their prefix and suffix")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n key lock position beyond the model's count is lost"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n key lock positions beyond the model's count are lost")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n key lock position that switches layers loses its "
                                         "codes"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n key lock positions that switch layers lose their "
                                         "codes")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton reader section is lost"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton reader sections are lost")},
    {QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n registered iButton key is lost: the reader sends key data"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n registered iButton keys are lost: the reader sends key data")},
    {QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n iButton default key loses its settings: the reader sends key data"),
     QT_TRANSLATE_N_NOOP("FormatLosses",
                         "%n iButton default keys lose their settings: the readers send key data")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton reader in search mode loses its prefix, "
                                         "suffix and sound"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton readers in search mode lose their prefix, "
                                         "suffix and sound")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton default key loses its number"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n iButton default keys lose their number")},
    {QT_TRANSLATE_N_NOOP("FormatLosses", "%n scroll wheel section is lost"),
     QT_TRANSLATE_N_NOOP("FormatLosses", "%n scroll wheel sections are lost")},
}};

bool HasCodes(const TKey& key) {
    return !key.PressCodes()->IsEmpty() || !key.ReleaseCodes()->IsEmpty();
}

// A background colour or text orientation that differs from the default counts on its own, even
// with neither picture nor caption.
bool HasPictureData(const TKeyPicture& picture) {
    return picture.HasPicture() || !picture.Text().isEmpty() ||
           picture.BackgroundColor() != TKeyPicture::DefaultBackgroundColor ||
           picture.TextOrientation() != 0;
}

bool ModelHasTrack(const TKeyboard& model, int track) {
    return track == 0 ? model.Track1() : track == 1 ? model.Track2() : model.Track3();
}

// A key that an image stores as the first key of its group, when it has other settings.
bool BecomesGroupCopy(const TKBLayout& layout, const TLayer& layer, const TKey& key) {
    // A key outside any group, or at the group's left top corner, is stored as itself and loses
    // nothing.
    const TKeyGroup* group = layout.FindGroup(key.Col(), key.Row());
    if (!group || (group->Left() == key.Col() && group->Top() == key.Row()))
        return false;
    const TKey* master = layer.FindKey(group->Left(), group->Top());
    // With no first key, or an unassigned one, there is nothing to copy from, so the key is not
    // counted.
    if (!master || master->KeyType() == ktNone)
        return false;
    // Only a real difference is a loss. In a group of four keys where one of the other three has
    // its own press codes and the rest equal the first key, the result is 1, not 3.
    return key.KeyType() != master->KeyType() || key.RepeatKey() != master->RepeatKey() ||
           key.PressCodes()->GetBytes() != master->PressCodes()->GetBytes() ||
           key.ReleaseCodes()->GetBytes() != master->ReleaseCodes()->GetBytes() ||
           key.Notes()->GetBytes() != master->Notes()->GetBytes();
}

// The key's number is left out on purpose: CountIButton counts it under a kind of its own, in both
// reader modes.
bool DefKeyHasSettings(const TIButtonKey& key) {
    return key.CodeType() != ctNone || !key.Codes()->IsEmpty() || !key.Notes()->IsEmpty();
}

// Serves a single Run: the counters start at zero and are never reset, so a second Run on the same
// object would double them. It holds the layout by reference, so the layout must outlive it.
class TLossCounter {
public:
    TLossCounter(const TKBLayout& layout, bool binary, bool withIButtonAndWheel)
        : layout_(layout), binary_(binary), withIButtonAndWheel_(withIButtonAndWheel) {}

    std::vector<TFormatLoss> Run() {
        for (int i = 0; i < layout_.Layers()->Count(); ++i)
            CountLayer(*layout_.Layers()->Items(i));
        std::vector<TFormatLoss> losses;
        // Walking the counters by index gives the list the order of the enum, whatever order the
        // checks ran in.
        for (size_t kind = 0; kind < counts_.size(); ++kind) {
            if (counts_[kind] > 0)
                losses.push_back({static_cast<TFormatLoss::TKind>(kind), counts_[kind]});
        }
        return losses;
    }

private:
    // The kind is the index of its counter; at() throws for a kind that has no entry in Texts.
    void Add(TFormatLoss::TKind kind, bool lost = true) {
        if (lost)
            ++counts_.at(kind);
    }

    void CountLayer(const TLayer& layer) {
        CountKeys(layer);
        // Formats other than the binary images can lose only the codes of non-macro keys, which
        // CountKeys has just counted.
        if (!binary_)
            return;
        CountReader(*layer.MSR());
        CountKeyLock(*layer.KeyLock());
        if (!withIButtonAndWheel_) {
            // Without support for these two sections each counts as a whole, at most once per
            // layer, and the detailed iButton checks are skipped so that nothing is reported
            // twice.
            Add(TFormatLoss::lkIButtonSection, !layer.IButton()->IsDefault());
            Add(TFormatLoss::lkScrollWheelSection, !layer.ScrollWheel()->IsEmpty());
            return;
        }
        CountIButton(*layer.IButton());
    }

    void CountKeys(const TLayer& layer) {
        const TKeys& keys = *layer.Keys();
        for (int i = 0; i < keys.Count(); ++i) {
            // The checks are independent, so one key may count under several kinds. In a binary
            // image, an unassigned key with press codes, a caption and the repeat flag adds one
            // each to lkCodesOfNonMacroKeys, lkPictures and lkUnassignedKeyData.
            const TKey& key = *keys.Items(i);
            // Readers of every format keep codes with macros only.
            Add(TFormatLoss::lkCodesOfNonMacroKeys, key.KeyType() != ktMacros && HasCodes(key));
            if (!binary_)
                continue;
            Add(TFormatLoss::lkPictures, HasPictureData(*key.Picture()));
            Add(TFormatLoss::lkKeyNotes, !key.Text().isEmpty());
            Add(TFormatLoss::lkUnassignedKeyData,
                key.KeyType() == ktNone && (key.RepeatKey() || !key.Notes()->IsEmpty()));
            Add(TFormatLoss::lkGroupedKeyData, BecomesGroupCopy(layout_, layer, key));
        }
    }

    void CountReader(const TMSR& msr) {
        const TKeyboard& model = layout_.Keyboard();
        // A model with no reader loses the section as one item; returning here keeps its tracks
        // from being counted again one by one.
        if (!model.HasReader()) {
            Add(TFormatLoss::lkReaderWithoutModelReader, !msr.IsDefault());
            return;
        }
        for (int t = 0; t < msr.Tracks()->Count() && t < TMSR::TrackCount; ++t) {
            const TMSRTrack& track = *msr.Tracks()->Items(t);
            // A track with both a prefix and a suffix still counts once. Tracks that the model
            // lacks but that are empty do not count.
            Add(TFormatLoss::lkTracksModelLacks,
                !ModelHasTrack(model, t) &&
                    (!track.Prefix()->IsEmpty() || !track.Suffix()->IsEmpty()));
        }
    }

    void CountKeyLock(const TKeyLock& keyLock) {
        const int modelPositions = layout_.Keyboard().KeyPos();
        for (int i = 0; i < keyLock.Count(); ++i) {
            const TKeyPosition& position = *keyLock.Items(i);
            // Positions count from 0, so with 4 positions in the model and 6 in the layout, those
            // at index 4 and 5 are lost. They count whatever they hold, even when empty, and are
            // not tested for codes as well.
            if (i >= modelPositions)
                Add(TFormatLoss::lkKeyLockPositionsBeyondModel);
            else
                Add(TFormatLoss::lkCodesOfSwitchingPositions,
                    position.PosType() != ptMacros && !position.Codes()->IsEmpty());
        }
    }

    void CountIButton(const TIButton& reader) {
        Add(TFormatLoss::lkIButtonDefaultKeyNumber, !reader.DefKey()->Number().isEmpty());
        // The reader's mode decides which half is lost: when it sends key data, the registered
        // keys and the default key's settings go; otherwise its own prefix, suffix and notes go.
        if (reader.SendCode()) {
            for (int i = 0; i < reader.RegKeys()->Count(); ++i)
                Add(TFormatLoss::lkIButtonKeysInSendMode);
            Add(TFormatLoss::lkIButtonDefaultKeyInSendMode, DefKeyHasSettings(*reader.DefKey()));
        } else {
            Add(TFormatLoss::lkIButtonSendingInSearchMode, !reader.Prefix()->IsEmpty() ||
                                                               !reader.Suffix()->IsEmpty() ||
                                                               !reader.Notes()->IsEmpty());
        }
    }

    const TKBLayout& layout_;
    bool binary_;
    bool withIButtonAndWheel_;
    // Sized from Texts so that every kind with a text has a counter; the braces set all of them to
    // zero.
    std::array<int, Texts.size()> counts_{};
};

} // namespace

QString TFormatLoss::Text() const {
    const TLossTexts& texts = Texts.at(Kind);
    // The count picks the source string and also replaces %n, so a count of 1 gives the singular
    // text and 2 the plural one even with no translation installed.
    return QCoreApplication::translate("FormatLosses", Count == 1 ? texts.one : texts.many, nullptr,
                                       Count);
}

std::vector<TFormatLoss> FormatLosses(const TKBLayoutFormat& format, const TKBLayout& layout) {
    // The casts test the class, so formats derived from these two are treated alike. The second
    // flag has an effect only when the first is set, because CountLayer returns before reading it
    // otherwise.
    const bool binary = dynamic_cast<const TBinLayoutFormat*>(&format) != nullptr;
    const bool image30 = dynamic_cast<const TBinLayout30*>(&format) != nullptr;
    return TLossCounter(layout, binary, image30).Run();
}
