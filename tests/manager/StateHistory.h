#pragma once

#include "LargeLayout.h"
#include "model/KBLayout.h"
#include "model/KeyPicture.h"
#include "model/Layers.h"
#include "model/LayoutState.h"

#include <QtEndian>
#include <functional>
#include <vector>

// The largest layout with a different 4 KB picture on every key, so that no two keys share
// picture bytes: the worst case for a history that shares what did not change.
inline void FillLargestWithOwnPictures(TKBLayout& layout) {
    FillLargestLayout(layout, 1);
    TUpdateLock lock(layout);
    int n = 0;
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        const TKeys& keys = *layout.Layers()->Items(l)->Keys();
        for (int k = 0; k < keys.Count(); ++k) {
            TPicture picture = keys.Items(k)->Picture()->Picture();
            qToLittleEndian<quint32>(quint32(++n), picture.Data.data() + picture.Data.size() - 4);
            keys.Items(k)->Picture()->SetPicture(picture);
        }
    }
}

// Every key's caption rewritten: what a "Replace all" over the whole layout does.
inline void RewriteEveryCaption(TKBLayout& layout, int step) {
    TUpdateLock lock(layout);
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        const TKeys& keys = *layout.Layers()->Items(l)->Keys();
        for (int k = 0; k < keys.Count(); ++k)
            keys.Items(k)->SetText(QStringLiteral("Step %1 key %2").arg(step).arg(k));
    }
}

// One key's caption: the most common step.
inline void RewriteOneCaption(TKBLayout& layout, int step) {
    layout.Layers()->Items(0)->Keys()->Items(step % 16)->SetText(QString::number(step));
}

// The states an undo history of `steps` steps keeps (each step's state after it; the state
// before a step is the one after the step before), each made after `change`.
inline std::vector<TLayoutState> History(TKBLayout& layout, int steps,
                                         const std::function<void(TKBLayout&, int)>& change) {
    std::vector<TLayoutState> states{TLayoutState::Take(layout)};
    for (int step = 1; step <= steps; ++step) {
        change(layout, step);
        states.push_back(TLayoutState::Take(layout, &states.back()));
    }
    return states;
}

inline qint64 Footprint(const std::vector<TLayoutState>& states) {
    TLayoutState::TFootprint footprint;
    for (const TLayoutState& state : states)
        footprint.Add(state);
    return footprint.Bytes();
}
