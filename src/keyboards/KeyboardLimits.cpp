/*
 * Measures a filled keyboard record against fixed limits and throws EError at the first value
 * outside them. The record's own attributes come first, because Width and Height then serve as the
 * bounds for the keys.
 */
#include "keyboards/KeyboardLimits.h"

#include "model/KeyLock.h"
#include "model/Keyboard.h"
#include "model/Layers.h"
#include "support/Error.h"

#include <QSet>

namespace {

// Both texts go into one arg call, so a "%2" within the file name is not taken for a placeholder.
[[noreturn]] void Refuse(const QString& fileName, const QString& what) {
    throw EError(QStringLiteral("Keyboard definition \"%1\" is not valid: %2").arg(fileName, what));
}

// Both bounds are allowed values. Left 20 of the third key on a grid 16 wide gives: key 3: "Left"
// is 20, a keyboard has 1 to 16.
void CheckRange(const QString& fileName, const QString& attribute, int value, int min, int max,
                const QString& owner = QString()) {
    if (value >= min && value <= max)
        return;
    Refuse(fileName, QStringLiteral("%1\"%2\" is %3, a keyboard has %4 to %5")
                         .arg(owner, attribute)
                         .arg(value)
                         .arg(min)
                         .arg(max));
}

} // namespace

void TKeyboardLimits::Check(const TKeyboard& keyboard, const QString& fileName) {
    CheckRange(fileName, QStringLiteral("Height"), keyboard.Height(), 1, MaxGridSize);
    CheckRange(fileName, QStringLiteral("Width"), keyboard.Width(), 1, MaxGridSize);
    CheckRange(fileName, QStringLiteral("Layers"), keyboard.Layers(), 1, TLayers::MaxCount);
    CheckRange(fileName, QStringLiteral("KeyPos"), keyboard.KeyPos(), 0, TKeyLock::MaxPositions);
    const TKeyDefs& keys = keyboard.KeyDefs();
    if (keys.Count() > MaxKeys)
        Refuse(fileName, QStringLiteral("%1 \"Key\" elements, a keyboard has at most %2 keys")
                             .arg(keys.Count())
                             .arg(MaxKeys));

    QSet<int> cells;
    for (int i = 0; i < keys.Count(); ++i) {
        const TKeyDef& key = *keys.Items(i);
        const QString owner = QStringLiteral("key %1: ").arg(i + 1);
        CheckRange(fileName, QStringLiteral("Left"), key.Left(), 1, keyboard.Width(), owner);
        CheckRange(fileName, QStringLiteral("Top"), key.Top(), 1, keyboard.Height(), owner);
        // Only the range matters here: logical numbers may repeat, positions may not.
        CheckRange(fileName, QStringLiteral("LogicalNumber"), key.LogicalNumber(), 1, MaxKeys,
                   owner);
        // One number per position: Top 2, Left 3 gives 2 * 256 + 3 = 515. Left is at most 255
        // after the checks above, so two positions cannot share a number; the range checks have to
        // stay before this line.
        const int cell = key.Top() * (MaxGridSize + 1) + key.Left();
        if (cells.contains(cell))
            Refuse(fileName, QStringLiteral("%1\"Left\" %2 and \"Top\" %3 name a position that "
                                            "another key already has")
                                 .arg(owner)
                                 .arg(key.Left())
                                 .arg(key.Top()));
        // Reached only for a free position, since Refuse does not return.
        cells.insert(cell);
    }
}
