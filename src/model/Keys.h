#pragma once

#include "model/Key.h"

// The keys of one layer, in the order of the keyboard model's key definitions.
class TKeys : public TMComponent {
public:
    explicit TKeys(TMComponent* owner = nullptr) : TMComponent(owner) {}

    TKey* Items(int index) const { return static_cast<TKey*>(TMComponent::Items(index)); }
    TKey* Add() { return new TKey(this); }
    TKey* AddKey(int col, int row, int number);
    // First key at the cell, or none.
    TKey* FindKey(int col, int row) const;
    TKey* FindByNumber(int number) const;
    // Gives every key the content of the source key with the same number, if any.
    void CopyDataByNumber(const TKeys& source);

    void Clear() override { DestroyChildren(); }
    void Assign(const TKeys& source);
};
