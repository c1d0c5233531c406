#pragma once

#include "model/CodeAction.h"

#include <QtGlobal>

enum TPosType : quint8 {
    ptMacros = 0, // send the position's codes
    ptGo1 = 1,    // switch to layer 1 .. 4
    ptGo2 = 2,
    ptGo3 = 3,
    ptGo4 = 4,
};

// What happens when the key lock is turned to one position.
class TKeyPosition : public TCodeAction {
public:
    explicit TKeyPosition(TMComponent* owner = nullptr) : TCodeAction(owner) {}

    TPosType PosType() const { return posType_; }
    void SetPosType(TPosType posType) { posType_ = posType; }
    // "Enable keyboard lock"
    bool LockEnabled() const { return lockEnabled_; }
    void SetLockEnabled(bool enabled) { lockEnabled_ = enabled; }
    // "Enable NCR keyboard emulation"
    bool NcrEmulation() const { return ncrEmulation_; }
    void SetNcrEmulation(bool enabled) { ncrEmulation_ = enabled; }
    // "Enable Wincor Nixdorf keylock emulation"
    bool NixdorfEmulation() const { return nixdorfEmulation_; }
    void SetNixdorfEmulation(bool enabled) { nixdorfEmulation_ = enabled; }

    bool IsEmpty() const;
    void Clear() override;
    void Assign(const TKeyPosition& source);

private:
    TPosType posType_ = ptMacros;
    bool lockEnabled_ = false;
    bool ncrEmulation_ = false;
    bool nixdorfEmulation_ = false;
};

// The key lock section of a layer: up to eight positions, as many as the keyboard model has.
class TKeyLock : public TMComponent {
public:
    static constexpr int MaxPositions = 8;

    explicit TKeyLock(TMComponent* owner = nullptr);

    TKeyPosition* Items(int index) const {
        return static_cast<TKeyPosition*>(TMComponent::Items(index));
    }
    // A new position captioned by its number counted from 1 ("Position 1" for the first).
    TKeyPosition* Add();
    // Adds or destroys positions at the end until there are count of them.
    void SetCount(int count);
    // True also for a lock without positions.
    bool IsEmpty() const;
    // As bound to a model with this many positions: that many, all empty.
    bool IsDefault(int modelPositions) const { return Count() == modelPositions && IsEmpty(); }
    // Destroys all positions.
    void Clear() override { DestroyChildren(); }
    void Assign(const TKeyLock& source);

    // Where the binary writers put this section's data; not copied.
    quint16 Address() const { return address_; }
    void SetAddress(quint16 address) { address_ = address; }

private:
    quint16 address_ = 0;
};
