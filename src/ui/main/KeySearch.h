#pragma once

#include <QPoint>
#include <QSet>
#include <QString>
#include <optional>

class TKBLayout;
class TKey;

// Keys whose press or release codes hold a text, as Find looks for it (letter case ignored).
namespace KeySearch {

bool Matches(const TKey& key, const QString& text);
// The cells of the matching keys on one layer.
QSet<QPoint> MatchingCells(const TKBLayout& layout, int layer, const QString& text);

struct TMatch {
    int Layer = 0;
    const TKey* Key = nullptr;
};
// The first matching key after the selected one on the shown layer, in key order, then on the
// following layers, round to the selected one again; none when no key matches.
std::optional<TMatch> NextMatch(const TKBLayout& layout, const QString& text);

} // namespace KeySearch
