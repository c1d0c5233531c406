#pragma once

#include <functional>
#include <mutex>
#include <thread>

// A thread whose body calls one callback once and ends. Created idle; the owner starts it and
// waits for it (destruction waits too). Any thread but its own may wait for it, also several
// at once.
class TNotifyThread {
public:
    explicit TNotifyThread(std::function<void()> onExecute) : onExecute_(std::move(onExecute)) {}
    ~TNotifyThread() { Wait(); }
    TNotifyThread(const TNotifyThread&) = delete;
    TNotifyThread& operator=(const TNotifyThread&) = delete;

    // The body takes the callback with it: what it holds goes when the thread ends.
    void Start() {
        std::lock_guard lock(mutex_);
        thread_ = std::thread(std::move(onExecute_));
        id_ = thread_.get_id();
    }
    // Returns once the body has ended; at once when it never started or already ended.
    void Wait() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable())
            thread_.join();
    }
    // Set once by Start, before the thread is handed to anyone else.
    bool IsCurrent() const { return id_ == std::this_thread::get_id(); }

private:
    std::function<void()> onExecute_;
    std::mutex mutex_;
    std::thread thread_;
    std::thread::id id_;
};
