/*
 * Two ways to notice changed keys, both by comparing stored key values with the layout's present
 * ones. The marks keep a snapshot for each noted cell and drop it, with its note, at the first
 * difference. The saved keys hold a whole layout, layer by layer, and work out the differences
 * anew at each call, so a key changed back no longer counts.
 */
#include "ui/main/KeyMarks.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

void TKeyMarks::Set(const TKBLayout& layout, const QHash<QPoint, QString>& notes) {
    notes_ = notes;
    keys_.clear();
    // Each note gets its snapshot here, so both tables hold the same cells; DropChanged keeps them
    // so by removing from both.
    for (auto it = notes_.cbegin(); it != notes_.cend(); ++it)
        keys_.insert(it.key(), KeysAt(layout, it.key()));
}

void TKeyMarks::Clear() {
    notes_.clear();
    keys_.clear();
}

bool TKeyMarks::DropChanged(const TKBLayout& layout) {
    bool dropped = false;
    // The iterator moves on in only one of two ways, by a step or by what erase returns, as
    // erasing ends the old one. A dropped mark does not come back when the key is restored.
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (Same(it.value(), layout, it.key())) {
            ++it;
            continue;
        }
        notes_.remove(it.key());
        it = keys_.erase(it);
        dropped = true;
    }
    return dropped;
}

TKeyMarks::TCellKeys TKeyMarks::KeysAt(const TKBLayout& layout, QPoint cell) {
    TCellKeys keys;
    const TLayers& layers = *layout.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        const TKey* key = layers.Items(i)->FindKey(cell.x(), cell.y());
        // An empty place is recorded too, so a key added there later counts as a change.
        keys.push_back(key ? std::optional(TKeyValue::Of(*key, nullptr)) : std::nullopt);
    }
    return keys;
}

bool TKeyMarks::Same(const TCellKeys& keys, const TKBLayout& layout, QPoint cell) {
    const TLayers& layers = *layout.Layers();
    // Adding or removing a layer drops every mark, even where the cell's own keys are the same.
    if (static_cast<int>(keys.size()) != layers.Count())
        return false;
    for (int i = 0; i < layers.Count(); ++i) {
        const TKey* key = layers.Items(i)->FindKey(cell.x(), cell.y());
        // A key now present needs a stored value that matches it; an absent one needs that none
        // was stored.
        if (key ? !keys[i] || !keys[i]->Matches(*key) : keys[i].has_value())
            return false;
    }
    return true;
}

void TSavedKeys::Take(const TKBLayout& layout) {
    // Set even for a layout without keys: "saved empty" makes every later key new, while "not
    // known" reports none.
    known_ = true;
    layers_.clear();
    const TLayers& layers = *layout.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        QHash<QPoint, TKeyValue>& keys = layers_.emplace_back();
        const TKeys& source = *layers.Items(i)->Keys();
        for (int k = 0; k < source.Count(); ++k) {
            const TKey& key = *source.Items(k);
            keys.insert(QPoint(key.Col(), key.Row()), TKeyValue::Of(key, nullptr));
        }
    }
}

void TSavedKeys::Forget() {
    known_ = false;
    layers_.clear();
}

QSet<QPoint> TSavedKeys::ChangedCells(const TKBLayout& layout) const {
    QSet<QPoint> changed;
    if (!known_)
        return changed;
    const TLayers& layers = *layout.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        // A layer added since: all of its keys are new.
        static const QHash<QPoint, TKeyValue> none;
        // Both choices are constant objects of one type, so this binds a reference and copies no
        // table.
        const auto& saved = i < static_cast<int>(layers_.size()) ? layers_[i] : none;
        const TKeys& keys = *layers.Items(i)->Keys();
        for (int k = 0; k < keys.Count(); ++k) {
            const TKey& key = *keys.Items(k);
            const QPoint cell(key.Col(), key.Row());
            const auto found = saved.constFind(cell);
            // A cell enters the set once, however many layers differ there.
            if (found == saved.constEnd() || !found->Matches(key))
                changed.insert(cell);
        }
    }
    return changed;
}
