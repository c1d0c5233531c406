#pragma once

#include <functional>
#include <thread>

// A thread whose body calls one callback once and ends. Created idle; the owner starts it and
// waits for it (destruction waits too).
class TNotifyThread {
public:
    explicit TNotifyThread(std::function<void()> onExecute) : onExecute_(std::move(onExecute)) {}
    ~TNotifyThread() { Wait(); }
    TNotifyThread(const TNotifyThread&) = delete;
    TNotifyThread& operator=(const TNotifyThread&) = delete;

    void Start() { thread_ = std::thread(onExecute_); }
    // Returns once the body has ended; at once when it never started or already ended.
    void Wait() {
        if (thread_.joinable())
            thread_.join();
    }
    bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }

private:
    std::function<void()> onExecute_;
    std::thread thread_;
};
