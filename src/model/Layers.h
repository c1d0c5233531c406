#pragma once

#include "model/IButton.h"
#include "model/KeyLock.h"
#include "model/Keys.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"

// One keyboard layer: its keys and one of each built-in peripheral section.
class TLayer : public TMComponent {
public:
    explicit TLayer(TMComponent* owner = nullptr);

    TMSR* MSR() const { return msr_; }
    TKeys* Keys() const { return keys_; }
    TKeyLock* KeyLock() const { return keyLock_; }
    TIButton* IButton() const { return iButton_; }
    TScrollWheel* ScrollWheel() const { return scrollWheel_; }

    TKey* FindKey(int col, int row) const { return keys_->FindKey(col, row); }
    // As FindKey; raises EError "Button (c, r) not found." when there is none.
    TKey* KeyByPos(int col, int row) const;
    // Position in the layer list, or -1 without one.
    int Index() const;
    void Assign(const TLayer& source);

private:
    // Created in traversal order: reader, key lock, keys, iButton reader, scroll wheel.
    TMSR* msr_;
    TKeyLock* keyLock_;
    TKeys* keys_;
    TIButton* iButton_;
    TScrollWheel* scrollWheel_;
};

class TLayers : public TMComponent {
public:
    explicit TLayers(TMComponent* owner = nullptr) : TMComponent(owner) {}

    TLayer* Items(int index) const { return static_cast<TLayer*>(TMComponent::Items(index)); }
    // A new layer captioned by its number ("Layer 1" for the first).
    TLayer* Add();
    // The keyboards have up to four layers.
    static constexpr int MaxCount = 4;

    // Raises EError "Invalid layer count: n" for a count below 1 or above MaxCount: a model
    // definition names the count, and a huge one would exhaust memory while binding.
    static void CheckCount(int count);
    // Adds layers at the end or destroys the last ones.
    void SetCount(int count);

    void Clear() override { DestroyChildren(); }
    void Assign(const TLayers& source);
};
