#pragma once

#include <chrono>
#include <functional>
#include <optional>

// When recovery copies are written, and the clock that tells.
struct TAutosaveTiming {
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // After a pause in editing this long...
    std::chrono::milliseconds Pause = std::chrono::seconds(30);
    // ...and never later than this after the first change the copy lacks.
    std::chrono::milliseconds Limit = std::chrono::seconds(60);
    TClock Clock = [] {
        return std::chrono::steady_clock::now();
    };
};

// When a document's recovery copy is due: after a pause in editing, and never later than a
// set time after the first change the copy lacks, however steadily the editing goes on.
class TAutosaveSchedule {
public:
    explicit TAutosaveSchedule(TAutosaveTiming timing = {}) : timing_(std::move(timing)) {}

    // A change the copy lacks: how long from now until the copy is due.
    std::chrono::milliseconds Changed();
    // The copy was written, or is not needed: the next change starts a new wait.
    void Written() { firstChange_.reset(); }

private:
    TAutosaveTiming timing_;
    std::optional<std::chrono::steady_clock::time_point> firstChange_;
};
