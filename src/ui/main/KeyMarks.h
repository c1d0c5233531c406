#pragma once

#include "model/LayoutValues.h"

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class TKBLayout;

// Marks on key cells, each with a note, that last until a key of the cell changes: the
// keys of a marked cell are kept as values and compared with the layout's on every change.
class TKeyMarks {
public:
    // Replaces the marks; the keys of each cell are taken as they are now.
    void Set(const TKBLayout& layout, const QHash<QPoint, QString>& notes);
    void Clear();
    // Drops the marks of the cells whose keys changed; true when any went.
    bool DropChanged(const TKBLayout& layout);
    const QHash<QPoint, QString>& Notes() const { return notes_; }

private:
    // The cell's key on each layer, none where a layer has no key there.
    using TCellKeys = std::vector<std::optional<TKeyValue>>;
    static TCellKeys KeysAt(const TKBLayout& layout, QPoint cell);
    static bool Same(const TCellKeys& keys, const TKBLayout& layout, QPoint cell);

    QHash<QPoint, QString> notes_;
    QHash<QPoint, TCellKeys> keys_;
};

// The keys as the document was last saved or read, to tell which cells changed since.
class TSavedKeys {
public:
    void Take(const TKBLayout& layout);
    // Nothing is known to be saved (a recovered copy): no cell counts as changed.
    void Forget();
    QSet<QPoint> ChangedCells(const TKBLayout& layout) const;

private:
    bool known_ = false;
    // Per layer, the keys by cell.
    std::vector<QHash<QPoint, TKeyValue>> layers_;
};
