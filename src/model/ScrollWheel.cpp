/*
 * Handles the wheel's four actions, each a TWheelItem with its notes and codes; the section counts
 * as empty when all four are, whatever its address.
 */
#include "model/ScrollWheel.h"

void TWheelItem::Clear() {
    Notes()->Clear();
    Codes()->Clear();
}

void TWheelItem::Assign(const TWheelItem& source) {
    Codes()->Assign(*source.Codes());
    Notes()->Assign(*source.Notes());
}

TScrollWheel::TScrollWheel(TMComponent* owner)
    : TMComponent(owner), scrollUp_(new TWheelItem(this)), scrollDown_(new TWheelItem(this)),
      singleClick_(new TWheelItem(this)), doubleClick_(new TWheelItem(this)) {
    SetCaption(QStringLiteral("Scroll wheel"));
}

bool TScrollWheel::IsEmpty() const {
    return scrollUp_->IsEmpty() && scrollDown_->IsEmpty() && singleClick_->IsEmpty() &&
           doubleClick_->IsEmpty();
}

void TScrollWheel::Clear() {
    address_ = 0;
    TMComponent::Clear(); // the four actions
}

void TScrollWheel::Assign(const TScrollWheel& source) {
    // Copies into the existing items, so pointers obtained from ScrollUp() and the other accessors
    // keep pointing at this wheel's actions.
    scrollUp_->Assign(*source.scrollUp_);
    scrollDown_->Assign(*source.scrollDown_);
    singleClick_->Assign(*source.singleClick_);
    doubleClick_->Assign(*source.doubleClick_);
}
