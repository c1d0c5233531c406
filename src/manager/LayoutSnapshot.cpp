/*
 * Captures a layout as XML text in pieces, together with what that text does not carry: key
 * positions of the model and codes held by keys other than macros. Take cuts the text and reuses
 * equal buffers of the previous snapshot; Restore joins the pieces, parses them into a temporary
 * layout, assigns that to the target and then puts the extra codes back. TFootprint adds up the
 * memory of several snapshots by remembering which buffers it has already seen.
 */
#include "manager/LayoutSnapshot.h"

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

#include <string_view>

namespace {

// A piece starts at each of these elements: the parameters (with the selection) stay apart
// from the content, and a key's own values, its codes, melody, picture values and picture
// data are pieces of their own, so that rewriting every caption of a large layout repeats
// only the captions' pieces.
constexpr std::string_view PieceStarts[] = {"<Layers>",    "<Groups>",      "<Key ",
                                            "<PressCodes", "<ReleaseCodes", "<Notes",
                                            "<Picture ",   "<Data",         "</Data>"};

// Matches by prefix, so the trailing space in "<Key " keeps longer element names that begin with
// "Key" from starting a piece.
bool StartsPiece(std::string_view rest) {
    for (std::string_view start : PieceStarts) {
        if (rest.substr(0, start.size()) == start)
            return true;
    }
    return false;
}

// Overhead of one heap block of a byte array beside its bytes.
constexpr qint64 BlockOverhead = 32;
// A model node (a scan-code list or one code) with its heap blocks, generously.
constexpr qint64 NodeBytes = 160;

} // namespace

TLayoutSnapshot TLayoutSnapshot::Take(TKeyboardManager& manager, TKBLayout& layout,
                                      const TLayoutSnapshot* previous) {
    const QByteArray text = manager.LayoutToText(layout);
    // Pieces are looked up by content, not by position, so inserting a key does not stop the
    // pieces after it from being shared.
    QSet<QByteArray> known;
    if (previous)
        known = QSet<QByteArray>(previous->pieces_.begin(), previous->pieces_.end());

    TLayoutSnapshot snapshot;
    const std::string_view all(text.constData(), static_cast<size_t>(text.size()));
    size_t begin = 0;
    const auto cut = [&](size_t end) {
        // This view borrows the bytes of the local text and serves only for the lookup. A new
        // piece is stored as a deep copy, because text is gone when Take returns; a known one
        // shares the earlier buffer.
        const QByteArray piece =
            QByteArray::fromRawData(text.constData() + begin, static_cast<qsizetype>(end - begin));
        const auto found = known.constFind(piece);
        snapshot.pieces_.push_back(found != known.cend() ? *found
                                                         : QByteArray(piece.data(), piece.size()));
        begin = end;
    };
    // The search starts at 1 so that the first piece is never cut off empty at the very start of
    // the text.
    for (size_t at = all.find('<', 1); at != std::string_view::npos; at = all.find('<', at + 1)) {
        if (StartsPiece(all.substr(at)))
            cut(at);
    }
    cut(all.size());
    snapshot.pieces_.shrink_to_fit();
    // A plain pointer without ownership: the model must outlive every snapshot on which Restore is
    // called.
    snapshot.keyboard_ = &layout.Keyboard();
    snapshot.places_ = PlacesOf(layout.Keyboard(), previous);
    snapshot.keptCodes_ = KeptCodesOf(layout);
    return snapshot;
}

std::shared_ptr<const TLayoutSnapshot::TKeptCodesList>
TLayoutSnapshot::KeptCodesOf(const TKBLayout& layout) {
    const auto copy = [](const TScanCodes& codes) {
        auto kept = std::make_shared<TScanCodes>();
        kept->Assign(codes);
        return kept;
    };
    TKeptCodesList list;
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        const TKeys& keys = *layout.Layers()->Items(l)->Keys();
        for (int k = 0; k < keys.Count(); ++k) {
            const TKey& key = *keys.Items(k);
            if (key.KeyType() == ktMacros ||
                (key.PressCodes()->IsEmpty() && key.ReleaseCodes()->IsEmpty()))
                continue;
            list.push_back(
                {l, key.Col(), key.Row(), copy(*key.PressCodes()), copy(*key.ReleaseCodes())});
        }
    }
    // A null list stands for no kept codes, which RestoreKeptCodes and the footprint both check
    // for.
    return list.empty() ? nullptr : std::make_shared<const TKeptCodesList>(std::move(list));
}

void TLayoutSnapshot::RestoreKeptCodes(TKBLayout& layout) const {
    if (!keptCodes_)
        return;
    for (const TKeptCodes& kept : *keptCodes_) {
        // Layers or keys that the layout does not have are skipped, not created.
        if (kept.Layer >= layout.Layers()->Count())
            continue;
        if (TKey* key = layout.Layers()->Items(kept.Layer)->FindKey(kept.Col, kept.Row)) {
            key->PressCodes()->Assign(*kept.Press);
            key->ReleaseCodes()->Assign(*kept.Release);
        }
    }
}

std::shared_ptr<const TLayoutSnapshot::TPlaces>
TLayoutSnapshot::PlacesOf(const TKeyboard& keyboard, const TLayoutSnapshot* previous) {
    TPlaces places;
    places.reserve(static_cast<size_t>(keyboard.KeyDefs().Count()));
    for (const auto& def : keyboard.KeyDefs())
        places.push_back({def->Left(), def->Top(), def->LogicalNumber()});
    // Unchanged positions reuse the previous vector, so a run of snapshots over one model holds a
    // single copy.
    if (previous && previous->places_ && *previous->places_ == places)
        return previous->places_;
    return std::make_shared<const TPlaces>(std::move(places));
}

QByteArray TLayoutSnapshot::Text() const {
    // The pieces cover the text without gaps, so joining them in order gives back the exact bytes;
    // the first pass sizes the buffer to avoid regrowth.
    qsizetype size = 0;
    for (const QByteArray& piece : pieces_)
        size += piece.size();
    QByteArray text;
    text.reserve(size);
    for (const QByteArray& piece : pieces_)
        text += piece;
    return text;
}

bool TLayoutSnapshot::SameContent(const TLayoutSnapshot& other) const {
    if (keyboard_ != other.keyboard_ || pieces_.size() != other.pieces_.size())
        return false;
    // Shared or both-null positions pass on the pointer test alone; separate vectors are compared
    // by value, and one null against one set counts as different.
    if (places_ != other.places_ && !(places_ && other.places_ && *places_ == *other.places_))
        return false;
    for (size_t i = 1; i < pieces_.size(); ++i) {
        if (pieces_[i] != other.pieces_[i])
            return false;
    }
    return true;
}

void TLayoutSnapshot::RestorePlaces() const {
    // Positions are matched to key definitions by index, in the order PlacesOf stored them, so a
    // different count means they cannot be applied.
    if (!keyboard_ || !places_ || places_->size() != size_t(keyboard_->KeyDefs().Count()))
        return;
    size_t i = 0;
    for (const auto& def : keyboard_->KeyDefs()) {
        const TPlace& place = (*places_)[i++];
        def->SetLeft(place.Left);
        def->SetTop(place.Top);
        def->SetLogicalNumber(place.Number);
    }
}

void TLayoutSnapshot::Restore(TKeyboardManager& manager, TKBLayout& layout) const {
    RestorePlaces();
    // Parsing goes into a separate layout, so the target's update starts only after the text has
    // been read in full.
    TKBLayout source;
    manager.LayoutFromText(source, Text());
    // The file the document belongs to is no part of its state.
    source.MarkSaved(layout.FileName());
    TUpdateLock lock(layout);
    layout.Assign(source);
    // Must follow Assign, which brings in the parsed keys without these codes.
    RestoreKeptCodes(layout);
    // Going back from four layers to two while the index is 3 would leave it out of range, so it
    // returns to 0.
    if (layout.LayerIndex() >= layout.Layers()->Count())
        layout.SetLayerIndex(0);
}

bool TLayoutSnapshot::TFootprint::First(const void* data) {
    if (seen_.contains(data))
        return false;
    seen_.insert(data);
    return true;
}

// The snapshot object and its piece array are counted on each call; only the buffers behind them
// are checked for repeats, so add each snapshot once.
void TLayoutSnapshot::TFootprint::Add(const TLayoutSnapshot& snapshot) {
    bytes_ += sizeof(TLayoutSnapshot) + qint64(snapshot.pieces_.capacity() * sizeof(QByteArray)) +
              BlockOverhead;
    for (const QByteArray& piece : snapshot.pieces_) {
        // A piece with capacity 100 counts as 133 bytes: its data, the terminating zero and 32 of
        // overhead.
        if (First(piece.constData()))
            bytes_ += piece.capacity() + 1 + BlockOverhead;
    }
    if (snapshot.keptCodes_ && First(snapshot.keptCodes_.get())) {
        // The 2 stands for the press and release lists themselves: three press codes and one
        // release code give 6 nodes, or 960 bytes.
        for (const TKeptCodes& kept : *snapshot.keptCodes_)
            bytes_ += (2 + kept.Press->Count() + kept.Release->Count()) * NodeBytes;
    }
    if (snapshot.places_ && First(snapshot.places_.get()))
        bytes_ += qint64(snapshot.places_->capacity() * sizeof(TPlace)) + BlockOverhead;
}
