#pragma once

#include <functional>

class TKBLayout;

// An observer of one layout at a time: the main window and the key and picture dialogs
// point theirs at the active layout.
class TKBLayoutLink {
public:
    using TChangeEvent = std::function<void(TKBLayoutLink* link)>;

    TKBLayoutLink() = default;
    ~TKBLayoutLink() { SetLayout(nullptr); }
    TKBLayoutLink(const TKBLayoutLink&) = delete;
    TKBLayoutLink& operator=(const TKBLayoutLink&) = delete;

    TKBLayout* Layout() const { return layout_; }
    // Attaching does not call the link.
    void SetLayout(TKBLayout* layout);
    void SetOnChange(TChangeEvent handler) { onChange_ = std::move(handler); }
    void DoChange();

private:
    friend class TKBLayout;

    TKBLayout* layout_ = nullptr;
    TChangeEvent onChange_;
};
