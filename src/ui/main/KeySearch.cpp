/*
 * Finds keys by the text of their press or release codes, ignoring case. One search collects the
 * matching cells of a single layer; the other steps from the selected key through the layers and
 * wraps round to where it began. Both rely on the same test, so they agree on what a match is.
 * Neither changes the layout: moving the selection to the match, which the next search starts
 * from, is up to the caller.
 */
#include "ui/main/KeySearch.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

#include <algorithm>

namespace KeySearch {

bool Matches(const TKey& key, const QString& text) {
    // Every string contains the empty one, so without the first test an empty search would match
    // all keys.
    return !text.isEmpty() && (key.PressCodes()->GetText().contains(text, Qt::CaseInsensitive) ||
                               key.ReleaseCodes()->GetText().contains(text, Qt::CaseInsensitive));
}

QSet<QPoint> MatchingCells(const TKBLayout& layout, int layer, const QString& text) {
    QSet<QPoint> cells;
    // A layer index out of range gives an empty set, as empty text does.
    if (text.isEmpty() || layer < 0 || layer >= layout.Layers()->Count())
        return cells;
    const TKeys& keys = *layout.Layers()->Items(layer)->Keys();
    for (int k = 0; k < keys.Count(); ++k) {
        if (Matches(*keys.Items(k), text))
            cells.insert(QPoint(keys.Items(k)->Col(), keys.Items(k)->Row()));
    }
    return cells;
}

std::optional<TMatch> NextMatch(const TKBLayout& layout, const QString& text) {
    const TLayers& layers = *layout.Layers();
    if (text.isEmpty() || layers.Count() == 0)
        return std::nullopt;
    // The test for no layers must come first, or the upper bound would be -1, below the lower one.
    const int startLayer = std::clamp(layout.LayerIndex(), 0, layers.Count() - 1);
    // Where the search starts: just after the selected key of the shown layer.
    const TCellRect& selection = layout.Selection();
    const TKeys& shown = *layers.Items(startLayer)->Keys();
    // With no key at the selection, -1 makes the first pass cover the whole layer and the last
    // pass nothing.
    int startKey = -1;
    for (int k = 0; k < shown.Count(); ++k) {
        if (shown.Items(k)->Col() == selection.Left && shown.Items(k)->Row() == selection.Top) {
            startKey = k;
            break;
        }
    }
    // Every key once, the selected one last.
    for (int step = 0; step <= layers.Count(); ++step) {
        // Three layers starting at 1 are visited as 1, 2, 0, 1: the start layer comes twice, in
        // two parts.
        const int layer = (startLayer + step) % layers.Count();
        const TKeys& keys = *layers.Items(layer)->Keys();
        // With five keys and key 2 selected, the first pass looks at 3 and 4 and the last at 0, 1
        // and 2, so a sole match that is already selected is found again.
        const int first = step == 0 ? startKey + 1 : 0;
        const int end = step == layers.Count() ? startKey + 1 : keys.Count();
        for (int k = first; k < end && k < keys.Count(); ++k) {
            if (Matches(*keys.Items(k), text))
                return TMatch{layer, keys.Items(k)};
        }
    }
    return std::nullopt;
}

} // namespace KeySearch
