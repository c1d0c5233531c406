#pragma once

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/KeyLock.h"
#include "model/Layers.h"
#include "model/MSR.h"

// Fills the layout as the largest keyboard image is: every key a macro of twenty codes (ten
// keys pressed and released in turn) with a melody, on every layer; reader and key lock codes.
inline void FillLargestImage(TKBLayout& layout) {
    const QString melody = QStringLiteral("C1;10;5;E1;10;5;G1;20;7");
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        TLayer& layer = *layout.Layers()->Items(l);
        for (int k = 0; k < layer.Keys()->Count(); ++k) {
            TKey& key = *layer.Keys()->Items(k);
            key.SetKeyType(ktMacros);
            key.PressCodes()->TypeText(QStringLiteral("ABCDEFGHIJ"));
            key.ReleaseCodes()->TypeText(QStringLiteral("KLMNOPQRST"));
            key.Notes()->SetText(melody);
        }
        for (int t = 0; t < layer.MSR()->Tracks()->Count(); ++t) {
            layer.MSR()->Tracks()->Items(t)->Prefix()->TypeText(QStringLiteral("UV"));
            layer.MSR()->Tracks()->Items(t)->Suffix()->TypeText(QStringLiteral("WX"));
        }
        for (int p = 0; p < layer.KeyLock()->Count(); ++p)
            layer.KeyLock()->Items(p)->Codes()->TypeText(QStringLiteral("YZ"));
    }
}
