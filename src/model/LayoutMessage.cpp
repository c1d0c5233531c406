/*
 * Numbers messages as they are built and keeps them in a list that owns them.
 */
#include "model/LayoutMessage.h"

#include <atomic>

namespace {

std::atomic<int> lastMessageID{0};

} // namespace

// fetch_add returns the value before the addition, so the first message gets 0 + 1 = 1.
TLayoutMessage::TLayoutMessage(int layoutID, int itemID, const QString& text)
    : id_(lastMessageID.fetch_add(1, std::memory_order_relaxed) + 1), text_(text), itemID_(itemID),
      layoutID_(layoutID) {}

TLayoutMessage* TLayoutMessages::Add(int layoutID, int itemID, const QString& text) {
    items_.push_back(std::make_unique<TLayoutMessage>(layoutID, itemID, text));
    return items_.back().get();
}

void TLayoutMessages::Delete(int index) {
    if (IsValidIndex(index))
        items_.erase(items_.begin() + index);
}
