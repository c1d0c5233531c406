#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

template <class TItem> class TOwnedList;

// Base of an item that knows the list holding it.
template <class TItem> class TListItem {
public:
    TOwnedList<TItem>* List() const { return list_; }

private:
    friend class TOwnedList<TItem>;
    TOwnedList<TItem>* list_ = nullptr;
};

// An ordered list that owns its items. An item belongs to one list at a time: moving it
// into another list takes it out of the first.
template <class TItem> class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TItem* Items(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("list index out of bounds");
        return items_[static_cast<size_t>(index)].get();
    }

    TItem* Add() { return Append(std::make_unique<TItem>()); }
    void Clear() { items_.clear(); }

    // Moves item from the list that holds it to the end of this one.
    void Adopt(TItem* item) {
        TOwnedList* from = item->List();
        if (!from || from == this)
            return;
        for (auto it = from->items_.begin(); it != from->items_.end(); ++it) {
            if (it->get() == item) {
                std::unique_ptr<TItem> owned = std::move(*it);
                from->items_.erase(it);
                Append(std::move(owned));
                return;
            }
        }
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    TItem* Append(std::unique_ptr<TItem> item) {
        item->list_ = this;
        items_.push_back(std::move(item));
        return items_.back().get();
    }

    std::vector<std::unique_ptr<TItem>> items_;
};
