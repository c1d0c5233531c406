#pragma once

#include "device/KeyboardDevice.h"
#include "manager/OperationThread.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TKBLayout;
class TKeyboardManager;
class TProgress;

// Several keyboards worked on at the same time. Each keyboard gets a manager of its own, with
// its own driver, progress tracker, layout and worker thread, so that one keyboard failing or
// going away never holds up the others; the managers share the data folder, settings and log
// of the manager they are made from.
class TKeyboardBatch {
public:
    // What one keyboard's job does, on that keyboard's worker, with its manager and layout.
    using TJob = std::function<void(TKeyboardManager& manager, TKBLayout& layout)>;

    struct TResult {
        QString Device;  // the keyboard's path, else its display name
        int Model = 0;   // the model number its program reports; 0 when unknown
        QString Version; // its program version; empty when unknown
        uint16_t VersionWord = 0;
        TOperationState State = osIdle;
        QString Message; // why it failed
        std::chrono::milliseconds Time{0};
    };

    // The keyboards' managers read the model definitions of source's data folder.
    TKeyboardBatch(TKeyboardManager& source, const std::vector<IKeyboardDevicePtr>& devices);
    ~TKeyboardBatch();
    TKeyboardBatch(const TKeyboardBatch&) = delete;
    TKeyboardBatch& operator=(const TKeyboardBatch&) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    TKeyboardManager& Manager(int index) const;
    TProgress& Progress(int index) const;
    // The keyboard's own layout: empty until CopyLayout.
    TKBLayout& Layout(int index) const;
    // Gives every keyboard its own copy of the layout, so that no two workers share one.
    void CopyLayout(TKBLayout& layout);

    // Starts the job on every keyboard at once; the program information is asked first.
    void Start(const TJob& job);
    // Waits until every job has ended or the time has passed; true when all have ended.
    bool WaitFor(std::chrono::milliseconds time);
    // Cancels every job at its next transfer step.
    void Abort();
    TResult Result(int index) const;

private:
    struct TEntry;
    std::vector<std::unique_ptr<TEntry>> entries_;
    // Ended jobs are signalled under one lock, so that the waiting thread wakes once per end.
    std::mutex endedMutex_;
    std::condition_variable ended_;
};
