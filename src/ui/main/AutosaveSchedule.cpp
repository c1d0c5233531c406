/*
 * Each change returns a wait: the pause, cut short as the limit counted from the first change
 * draws near.
 */
#include "ui/main/AutosaveSchedule.h"

#include <algorithm>

std::chrono::milliseconds TAutosaveSchedule::Changed() {
    const auto now = timing_.Clock();
    if (!firstChange_)
        firstChange_ = now;
    const auto limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(*firstChange_ + timing_.Limit - now);
    // With the default 30 s and 60 s, a change 45 s after the first waits 15 s; past 60 s, 0.
    return std::clamp(limit, std::chrono::milliseconds(0), timing_.Pause);
}
