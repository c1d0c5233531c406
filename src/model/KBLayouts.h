#pragma once

#include <memory>
#include <vector>

class TKBLayout;

// Owns every open layout. Not a model node: a layout's changes stop at the layout.
class TKBLayouts {
public:
    TKBLayouts() = default;
    ~TKBLayouts();
    TKBLayouts(const TKBLayouts&) = delete;
    TKBLayouts& operator=(const TKBLayouts&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TKBLayout* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    // A new empty layout owned by this list; deleting it removes it from the list.
    TKBLayout* Add();

private:
    friend class TKBLayout;
    void Attach(TKBLayout* layout);
    void Detach(TKBLayout* layout);

    std::vector<std::unique_ptr<TKBLayout>> items_;
};
