/*
 * Finds the macro keys of the current layer whose first press code equals a given scan code, and
 * returns their captions in the order of the layer's keys.
 */
#include "ui/device/KeysSending.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

namespace {

// True for a key inside a group but not at its top-left cell: in a group starting at column 2, row
// 1, key (3, 1) is covered and key (2, 1) is not.
bool CoveredByGroup(const TKBLayout& layout, const TKey& key) {
    const TKeyGroup* group = layout.KeyGroups()->FindGroup(key.Col(), key.Row());
    return group && (group->Left() != key.Col() || group->Top() != key.Row());
}

} // namespace

QStringList KeysSending(const TKBLayout& layout, const QByteArray& scanCode) {
    QStringList names;
    // The index is checked before CurrentLayer is used below.
    if (scanCode.isEmpty() || layout.LayerIndex() < 0 ||
        layout.LayerIndex() >= layout.Layers()->Count())
        return names;
    const TKeys& keys = *layout.CurrentLayer()->Keys();
    for (int i = 0; i < keys.Count(); ++i) {
        const TKey& key = *keys.Items(i);
        const TScanCodes& codes = *key.PressCodes();
        if (key.KeyType() != ktMacros || codes.IsEmpty() || CoveredByGroup(layout, key))
            continue;
        const TScanCode& first = *codes.Items(0);
        if (first.CodeType() != ctRaw && first.ScanCode() == scanCode)
            names << key.GetCaption();
    }
    return names;
}
