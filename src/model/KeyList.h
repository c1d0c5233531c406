/*
 * An ordered collection of borrowed key pointers; whoever destroys a key has to remove it from the
 * list first, since the list cannot notice.
 */
#pragma once

#include <algorithm>
#include <vector>

class TKey;

// An ordered list of keys that owns none of them.
class TKeyList {
public:
    int Count() const { return static_cast<int>(keys_.size()); }
    TKey* Items(int index) const { return keys_.at(static_cast<size_t>(index)); }
    bool IsEmpty() const { return keys_.empty(); }
    bool Contains(const TKey* key) const {
        return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    }

    void Add(TKey* key) { keys_.push_back(key); }
    // Drops every occurrence, as Add accepts the same key twice; an unlisted key changes nothing.
    void Remove(const TKey* key) { std::erase(keys_, key); }
    void Clear() { keys_.clear(); }

    auto begin() const { return keys_.begin(); }
    auto end() const { return keys_.end(); }

private:
    std::vector<TKey*> keys_;
};
