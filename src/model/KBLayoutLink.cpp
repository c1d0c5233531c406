/*
 * Moves an observer between layouts, keeping its pointer and the layout's link list in step.
 */
#include "model/KBLayoutLink.h"

#include "model/KBLayout.h"

void TKBLayoutLink::SetLayout(TKBLayout* layout) {
    if (layout == layout_)
        return;
    if (layout_) {
        layout_->RemoveLink(this);
        layout_ = nullptr;
    }
    if (layout) {
        layout->AddLink(this);
        layout_ = layout;
    }
}

void TKBLayoutLink::DoChange() {
    if (onChange_)
        onChange_(this);
}
