/*
 * Copies, swaps and clears whole layers in place, keeping the layer and key objects of the layout.
 * Each public function first resolves its indices through LayerAt, then opens one update lock, and
 * only then changes anything; a bad index therefore raises before any edit. CopyContent does the
 * work for both copying and swapping.
 */
#include "model/LayerTools.h"

#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/Error.h"

namespace LayerTools {

namespace {

TLayer& LayerAt(const TKBLayout& layout, int index) {
    if (index < 0 || index >= layout.Layers()->Count())
        throw EError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *layout.Layers()->Items(index);
}

// Keys are matched by cell, so that the target's keys (and the selection that refers to
// them) stay the same objects.
void CopyContent(const TLayer& source, TLayer& target) {
    const TKeys& keys = *target.Keys();
    for (int k = 0; k < keys.Count(); ++k) {
        TKey& key = *keys.Items(k);
        // A target cell the source lacks is emptied, and a source key without a target cell is
        // dropped; the set of target keys does not change.
        if (const TKey* from = source.FindKey(key.Col(), key.Row()))
            key.AssignData(*from);
        else
            key.Clear();
    }
    target.MSR()->Assign(*source.MSR());
    target.KeyLock()->Assign(*source.KeyLock());
    target.IButton()->Assign(*source.IButton());
    target.ScrollWheel()->Assign(*source.ScrollWheel());
}

} // namespace

void CopyLayer(TKBLayout& layout, int from, int to) {
    const TLayer& source = LayerAt(layout, from);
    TLayer& target = LayerAt(layout, to);
    if (&source == &target)
        return;
    TUpdateLock lock(layout);
    CopyContent(source, target);
}

void SwapLayers(TKBLayout& layout, int first, int second) {
    TLayer& a = LayerAt(layout, first);
    TLayer& b = LayerAt(layout, second);
    if (&a == &b)
        return;
    TUpdateLock lock(layout);
    // A temporary layer without an owner, so it does not join the layout's layer list and vanishes
    // at the end of the swap.
    TLayer kept;
    kept.Assign(a);
    // Overwrites a, so the copy in kept has to be complete by now; b then gets its content from
    // kept.
    CopyContent(b, a);
    CopyContent(kept, b);
}

void ClearLayer(TKBLayout& layout, int index) {
    TLayer& layer = LayerAt(layout, index);
    TUpdateLock lock(layout);
    const TKeys& keys = *layer.Keys();
    for (int k = 0; k < keys.Count(); ++k)
        keys.Items(k)->Clear();
    // The sections send nothing and play nothing; their switches stay as they are.
    const TMSR& reader = *layer.MSR();
    reader.Notes()->Clear();
    for (int t = 0; t < reader.Tracks()->Count(); ++t) {
        reader.Tracks()->Items(t)->Prefix()->Clear();
        reader.Tracks()->Items(t)->Suffix()->Clear();
    }
    const TKeyLock& keyLock = *layer.KeyLock();
    for (int p = 0; p < keyLock.Count(); ++p) {
        // Cleared piece by piece, because TKeyPosition::Clear would also reset the action and the
        // three switches.
        keyLock.Items(p)->Notes()->Clear();
        keyLock.Items(p)->Codes()->Clear();
    }
    TIButton& iButton = *layer.IButton();
    // Saved and put back around Clear, so that the switch survives whatever Clear resets.
    const bool sendCode = iButton.SendCode();
    iButton.Clear();
    iButton.SetSendCode(sendCode);
    layer.ScrollWheel()->Clear();
}

} // namespace LayerTools
