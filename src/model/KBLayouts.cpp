/*
 * Owns layouts that register and remove themselves, so deleting a layout directly also takes it
 * off the list.
 */
#include "model/KBLayouts.h"

#include "model/KBLayout.h"

#include <algorithm>

TKBLayouts::~TKBLayouts() {
    // Each layout's destructor detaches it from this list.
    while (!items_.empty())
        delete items_.back().get();
}

TKBLayout* TKBLayouts::Add() {
    return new TKBLayout(this);
}

void TKBLayouts::Attach(TKBLayout* layout) {
    items_.emplace_back(layout);
}

void TKBLayouts::Detach(TKBLayout* layout) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [layout](const auto& item) { return item.get() == layout; });
    // The layout is already inside its destructor, so ownership is released before erasing;
    // otherwise it would be deleted twice.
    if (it != items_.end()) {
        (void)it->release();
        items_.erase(it);
    }
}
