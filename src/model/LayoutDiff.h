#pragma once

#include <QString>
#include <vector>

class TKBLayout;

// How much of two layouts a comparison looks at.
enum TDiffScope : quint8 {
    // Everything a layout file keeps: what the keyboard does and what the key caps show.
    dsLayoutFile,
    // Only what a binary layout image of program 3.0 holds, so that a layout compares equal
    // to itself read back from a keyboard. Left out: each key's note and picture (caption,
    // font, image, background), the sound and repeat flag of unassigned keys, the keys of a
    // group other than its top-left one (the image stores the group's key once), the codes
    // of keys and key lock positions that switch layers, the reader's prefix and suffix of
    // tracks the model lacks, the iButton reader's registered and default keys while it
    // sends the key data and its prefix, suffix and sound while it looks keys up, and the
    // default key's number, and key lock positions beyond the model's count (positions a
    // layout lacks compare as empty ones). "Switch to next/previous layer" compares as the
    // switch to the layer it leads to.
    dsImage30,
    // As dsImage30 for the images of program 2.8 and 1.3, which hold neither the iButton
    // reader nor the scroll wheel.
    dsImage28,
};

// One difference between two layouts: where it is, which field, and both values as text.
struct TLayoutDifference {
    int Layer = 0; // from 1; 0 for what belongs to the layout as a whole
    QString Place; // "key R2C3", "key lock, position 0", ...; "Layout" with Layer 0
    int Col = 0;   // the key's cell for differences of a key, else 0
    int Row = 0;
    QString Field;       // "press codes"
    QString FirstValue;  // in the first layout
    QString SecondValue; // in the second layout

    // Layer 1, key R2C3: press codes "+A -A" -> "+B -B"
    QString Text() const;

    bool operator==(const TLayoutDifference&) const = default;
};

// The differences between two layouts, layout-wide ones first, then layer by layer: keys
// in the first layout's key order, the magnetic stripe reader, the key lock, the iButton
// reader and the scroll wheel. Keys are matched by their cell, key groups by their cells
// whatever their order, scan codes and sounds by their bytes. Editing state (selection,
// current layer, file name) and what only the binary writers or a device set (addresses,
// key count, program version) are never compared. Empty when the layouts are equal.
std::vector<TLayoutDifference> CompareLayouts(const TKBLayout& first, const TKBLayout& second,
                                              TDiffScope scope = dsLayoutFile);
