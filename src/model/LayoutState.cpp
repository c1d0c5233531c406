/*
 * Turns a layout into immutable shared values and writes such values back into a layout. Take
 * works upwards from keys and sections to layers, and at each level hands on the previous state's
 * pointer when the value is equal. Restore goes the other way and assigns only those keys and
 * sections that differ from the kept ones. Key positions belong to the keyboard model, which a
 * state points to without owning, so the model has to outlive it. TFootprint relies on the shared
 * pointers: it recognises a block it has counted by its address.
 */
#include "model/LayoutState.h"

#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

namespace {

// The value of `previous` when `value` equals it, else `value` on its own.
template <class TValue>
std::shared_ptr<const TValue> Share(TValue value, const std::shared_ptr<const TValue>& previous) {
    // Equality is by value but the result is the old pointer, so the newly built value is dropped
    // and both states hold one block.
    if (previous && *previous == value)
        return previous;
    return std::make_shared<const TValue>(std::move(value));
}

// Overhead of one heap block beside its bytes.
constexpr qint64 BlockOverhead = 16;

} // namespace

bool TLayoutState::TLayerValue::operator==(const TLayerValue& other) const {
    // Keys are compared pairwise in list order; the four-iterator form also makes lists of
    // different length unequal.
    return std::equal(Keys.begin(), Keys.end(), other.Keys.begin(), other.Keys.end(),
                      SameValue<TKeyValue>) &&
           SameValue(MSR, other.MSR) && SameValue(KeyLock, other.KeyLock) &&
           SameValue(IButton, other.IButton) && SameValue(ScrollWheel, other.ScrollWheel);
}

TLayoutState TLayoutState::Take(const TKBLayout& layout, const TLayoutState* previous) {
    // Stands in for a missing previous state: its null pointers and empty layer list make
    // everything below come out as a new value.
    static const TLayoutState none;
    const TLayoutState& before = previous ? *previous : none;
    TLayoutState state;
    state.keyboard_ = &layout.Keyboard();
    state.places_ = PlacesOf(*state.keyboard_, before.places_);
    const TLayers& layers = *layout.Layers();
    state.layers_.reserve(size_t(layers.Count()));
    for (int i = 0; i < layers.Count(); ++i) {
        // Layers are paired by index. With 3 layers before and 4 now, the one at i = 3 has no
        // partner and is built afresh; a layer inserted in front shifts the pairs, which costs
        // sharing but not correctness.
        const bool kept = size_t(i) < before.layers_.size();
        state.layers_.push_back(
            LayerOf(*layers.Items(i), kept ? before.layers_[size_t(i)] : nullptr));
    }
    // Rectangles stay in list order, so the same groups in another order count as a change, here
    // and in SameContent.
    TGroups groups;
    for (int i = 0; i < layout.KeyGroups()->Count(); ++i)
        groups.push_back(layout.KeyGroups()->Items(i)->Rect());
    state.groups_ = Share(std::move(groups), before.groups_);
    state.selection_ = layout.Selection();
    return state;
}

std::shared_ptr<const TLayoutState::TLayerValue>
TLayoutState::LayerOf(const TLayer& layer, const std::shared_ptr<const TLayerValue>& previous) {
    TLayerValue value;
    const TKeys& keys = *layer.Keys();
    value.Keys.reserve(size_t(keys.Count()));
    for (int k = 0; k < keys.Count(); ++k) {
        const TKey& key = *keys.Items(k);
        const std::shared_ptr<const TKeyValue>* kept =
            previous && size_t(k) < previous->Keys.size() ? &previous->Keys[size_t(k)] : nullptr;
        // Matches is asked before any value is built, so an unchanged key costs no allocation. A
        // changed key passes its old value to Of, which can then reuse the parts that stayed the
        // same.
        if (kept && (*kept)->Matches(key))
            value.Keys.push_back(*kept);
        else
            value.Keys.push_back(std::make_shared<const TKeyValue>(
                TKeyValue::Of(key, kept ? kept->get() : nullptr)));
    }
    value.MSR = Share(TMSRValue::Of(*layer.MSR()), previous ? previous->MSR : nullptr);
    value.KeyLock =
        Share(TKeyLockValue::Of(*layer.KeyLock()), previous ? previous->KeyLock : nullptr);
    value.IButton =
        Share(TIButtonValue::Of(*layer.IButton()), previous ? previous->IButton : nullptr);
    value.ScrollWheel = Share(TScrollWheelValue::Of(*layer.ScrollWheel()),
                              previous ? previous->ScrollWheel : nullptr);
    return Share(std::move(value), previous);
}

std::shared_ptr<const TLayoutState::TPlaces>
TLayoutState::PlacesOf(const TKeyboard& keyboard, const std::shared_ptr<const TPlaces>& previous) {
    TPlaces places;
    places.reserve(size_t(keyboard.KeyDefs().Count()));
    // A place carries no key identity, only its position in KeyDefs order; RestorePlaces depends
    // on that same order.
    for (const auto& def : keyboard.KeyDefs())
        places.push_back({def->Left(), def->Top(), def->LogicalNumber()});
    return Share(std::move(places), previous);
}

void TLayoutState::RenewPlaces() {
    if (keyboard_)
        places_ = PlacesOf(*keyboard_, places_);
}

bool TLayoutState::MovedPlaces(const TLayoutState& other) const {
    return keyboard_ == other.keyboard_ && !SameValue(places_, other.places_);
}

bool TLayoutState::SameContent(const TLayoutState& other) const {
    return keyboard_ == other.keyboard_ && SameValue(groups_, other.groups_) &&
           std::equal(layers_.begin(), layers_.end(), other.layers_.begin(), other.layers_.end(),
                      SameValue<TLayerValue>);
}

void TLayoutState::RestorePlaces() const {
    // Places are matched by index, so if the model now has 105 keys against 104 recorded, none is
    // written rather than some to the wrong key.
    if (!places_ || places_->size() != size_t(keyboard_->KeyDefs().Count()))
        return;
    size_t i = 0;
    for (const auto& def : keyboard_->KeyDefs()) {
        const TPlace& place = (*places_)[i++];
        def->SetLeft(place.Left);
        def->SetTop(place.Top);
        def->SetLogicalNumber(place.Number);
    }
}

void TLayoutState::RestoreLayer(const TLayerValue& value, TLayer& layer) {
    TKeys& keys = *layer.Keys();
    // The key list can be kept only if each index holds the same cell and number as in the state.
    // Otherwise it is refilled with new keys, and either way both lists end up equally long, which
    // the indexing in the next loop needs.
    bool samePlaces = keys.Count() == int(value.Keys.size());
    for (int k = 0; samePlaces && k < keys.Count(); ++k) {
        const TKey& key = *keys.Items(k);
        const TKeyValue& kept = *value.Keys[size_t(k)];
        samePlaces = key.Col() == kept.Col && key.Row() == kept.Row && key.Number() == kept.Number;
    }
    if (!samePlaces) {
        keys.Clear();
        for (size_t k = 0; k < value.Keys.size(); ++k)
            keys.Add();
    }
    for (int k = 0; k < keys.Count(); ++k) {
        const TKeyValue& kept = *value.Keys[size_t(k)];
        if (!kept.Matches(*keys.Items(k)))
            kept.AssignTo(*keys.Items(k));
    }
    // Each section's present value is built just for this comparison, so that an equal section is
    // not assigned.
    if (!(*value.MSR == TMSRValue::Of(*layer.MSR())))
        value.MSR->AssignTo(*layer.MSR());
    if (!(*value.KeyLock == TKeyLockValue::Of(*layer.KeyLock())))
        value.KeyLock->AssignTo(*layer.KeyLock());
    if (!(*value.IButton == TIButtonValue::Of(*layer.IButton())))
        value.IButton->AssignTo(*layer.IButton());
    if (!(*value.ScrollWheel == TScrollWheelValue::Of(*layer.ScrollWheel())))
        value.ScrollWheel->AssignTo(*layer.ScrollWheel());
}

// An empty state must return early, because its model and groups are null and are dereferenced
// below. The lock is taken before the first change and lasts to the end of the method, so it spans
// every step.
void TLayoutState::Restore(TKBLayout& layout, bool withPlaces) const {
    if (IsEmpty())
        return;
    TUpdateLock lock(layout);
    // This writes to the model rather than to the layout, so other layouts bound to the same model
    // see the moved keys too.
    if (withPlaces)
        RestorePlaces();
    layout.SetKeyboard(keyboard_);
    TLayers& layers = *layout.Layers();
    // The count is set first so that Items(i) exists for each saved layer.
    layers.SetCount(int(layers_.size()));
    for (size_t i = 0; i < layers_.size(); ++i)
        RestoreLayer(*layers_[i], *layers.Items(int(i)));
    TKeyGroups& groups = *layout.KeyGroups();
    bool sameGroups = groups.Count() == int(groups_->size());
    for (int i = 0; sameGroups && i < groups.Count(); ++i)
        sameGroups = groups.Items(i)->Rect() == (*groups_)[size_t(i)];
    if (!sameGroups) {
        groups.Clear();
        for (const TCellRect& rect : *groups_)
            groups.Add()->SetRect(rect);
        layout.Modify();
    }
    // Checked after the layer count is final: with 3 layers restored, a current index of 4 becomes
    // 0 while 2 stays.
    if (layout.LayerIndex() >= layers.Count())
        layout.SetLayerIndex(0);
    // The selection comes last because the steps above may have replaced the key objects it
    // covers.
    layout.SetSelection(selection_);
    layout.UpdateSelectedKeys();
}

// True once per address, and false for null, so callers may dereference after a true result.
// Addresses identify blocks only while the added states stay alive, as freed memory can be reused.
bool TLayoutState::TFootprint::First(const void* data) {
    if (!data || seen_.contains(data))
        return false;
    seen_.insert(data);
    return true;
}

// Copies of a QByteArray share one buffer and thus one address. A capacity of 15 counts as 15 + 1
// + 16 = 32 bytes.
void TLayoutState::TFootprint::AddBytes(const QByteArray& bytes) {
    if (First(bytes.constData()))
        bytes_ += bytes.capacity() + 1 + BlockOverhead;
}

void TLayoutState::TFootprint::AddText(const QString& text) {
    if (First(text.constData()))
        bytes_ += (text.capacity() + 1) * qint64(sizeof(QChar)) + BlockOverhead;
}

// Expects the caller to have passed the value through First; the code list is added here
// unconditionally.
void TLayoutState::TFootprint::AddCodes(const TCodesValue& codes) {
    bytes_ += qint64(codes.Codes.capacity() * sizeof(TCodesValue::TCode)) + BlockOverhead;
    for (const TCodesValue::TCode& code : codes.Codes) {
        AddText(code.Text);
        AddBytes(code.Code);
        AddBytes(code.ScanCode);
        AddBytes(code.MakeCode);
        AddBytes(code.BreakCode);
    }
}

void TLayoutState::TFootprint::Add(const TLayoutState& state) {
    bytes_ += sizeof(TLayoutState) +
              qint64(state.layers_.capacity() * sizeof(std::shared_ptr<TLayerValue>)) +
              BlockOverhead;
    // Two overheads: one for the shared vector object, one for its element buffer.
    if (state.places_ && First(state.places_.get()))
        bytes_ += qint64(state.places_->capacity() * sizeof(TPlace)) + 2 * BlockOverhead;
    if (state.groups_ && First(state.groups_.get()))
        bytes_ += qint64(state.groups_->capacity() * sizeof(TCellRect)) + 2 * BlockOverhead;
    for (const auto& layer : state.layers_) {
        // A layer already seen is skipped whole, since its keys and sections were counted along
        // with it.
        if (!First(layer.get()))
            continue;
        bytes_ += sizeof(TLayerValue) +
                  qint64(layer->Keys.capacity() * sizeof(std::shared_ptr<TKeyValue>)) +
                  2 * BlockOverhead;
        for (const auto& key : layer->Keys) {
            if (!First(key.get()))
                continue;
            bytes_ += sizeof(TKeyValue) + BlockOverhead;
            AddText(key->Text);
            AddBytes(key->Notes);
            if (First(key->Picture.get())) {
                bytes_ += sizeof(TPictureValue) + BlockOverhead;
                AddText(key->Picture->Text);
                AddBytes(key->Picture->Picture.Data);
            }
            for (const auto* codes : {key->PressCodes.get(), key->ReleaseCodes.get()}) {
                if (First(codes))
                    AddCodes(*codes);
            }
        }
        // Sections are small: their values, without the codes' shared text.
        for (const void* section : {static_cast<const void*>(layer->MSR.get()),
                                    static_cast<const void*>(layer->KeyLock.get()),
                                    static_cast<const void*>(layer->IButton.get()),
                                    static_cast<const void*>(layer->ScrollWheel.get())}) {
            // All four section types are charged the same flat size, which makes this part an
            // estimate.
            if (First(section))
                bytes_ += sizeof(TIButtonValue) + 8 * sizeof(TCodesValue) + BlockOverhead;
        }
    }
}
