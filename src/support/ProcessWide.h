#pragma once

#include <memory>
#include <mutex>

// The one accessor of a process-wide object: created on first use, freed at a fixed point
// of shut-down. The class itself stays constructible on its own, so tests build their own.
template <class T> class TProcessWide {
public:
    static T& Instance() {
        std::lock_guard lock(mutex_);
        if (!instance_)
            instance_ = std::make_unique<T>();
        return *instance_;
    }

    static bool Exists() {
        std::lock_guard lock(mutex_);
        return instance_ != nullptr;
    }

    static void Free() {
        std::unique_ptr<T> doomed;
        {
            std::lock_guard lock(mutex_);
            doomed = std::move(instance_);
        }
    }

private:
    static inline std::unique_ptr<T> instance_;
    static inline std::mutex mutex_;
};
