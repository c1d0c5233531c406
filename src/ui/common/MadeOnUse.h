#pragma once

#include <functional>
#include <utility>

// A window made the first time it is needed, so that starting the program does not pay for
// windows the user may never open. The window belongs to its Qt parent, which outlives this.
template <class T> class TMadeOnUse {
public:
    TMadeOnUse() = default;
    explicit TMadeOnUse(std::function<T*()> make) : make_(std::move(make)) {}

    T& operator*() const {
        if (!made_)
            made_ = make_();
        return *made_;
    }
    T* operator->() const { return &**this; }
    // The window when it has been made, else null: for what only concerns a window that is.
    T* IfMade() const { return made_; }

private:
    std::function<T*()> make_;
    mutable T* made_ = nullptr;
};
