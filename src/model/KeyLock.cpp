/*
 * Holds the state of the key lock positions and keeps their number within the limit. A position
 * adds an action and three switches to the sound and codes it has from TCodeAction, and the lock
 * owns its positions as child components. Both ways of growing the list go through Add, which
 * enforces the limit.
 */
#include "model/KeyLock.h"

#include "model/AssignCopies.h"
#include "support/Error.h"

bool TKeyPosition::IsEmpty() const {
    // True for exactly the state that Clear leaves; a layer switch alone makes a position
    // non-empty.
    return Notes()->IsEmpty() && Codes()->IsEmpty() && posType_ == ptMacros && !lockEnabled_ &&
           !ncrEmulation_ && !nixdorfEmulation_;
}

void TKeyPosition::Clear() {
    Notes()->Clear();
    Codes()->Clear();
    posType_ = ptMacros;
    lockEnabled_ = false;
    ncrEmulation_ = false;
    nixdorfEmulation_ = false;
}

void TKeyPosition::Assign(const TKeyPosition& source) {
    Notes()->Assign(*source.Notes());
    Codes()->Assign(*source.Codes());
    posType_ = source.posType_;
    lockEnabled_ = source.lockEnabled_;
    ncrEmulation_ = source.ncrEmulation_;
    nixdorfEmulation_ = source.nixdorfEmulation_;
}

TKeyLock::TKeyLock(TMComponent* owner) : TMComponent(owner) {
    SetCaption(QStringLiteral("Keylock"));
}

TKeyPosition* TKeyLock::Add() {
    if (Count() >= MaxPositions)
        throw EError(QStringLiteral("Maximum keylock position number is 8"));
    // Read before the constructor registers the new position with this lock and raises Count().
    const int index = Count();
    auto* position = new TKeyPosition(this);
    // Counted from 1, as the key lock dialog lists the positions.
    position->SetCaption(QStringLiteral("%1 %2").arg(QStringLiteral("Position")).arg(index + 1));
    return position;
}

void TKeyLock::SetCount(int count) {
    while (Count() < count)
        Add();
    // The second test ends the loop at zero when count is negative.
    while (Count() > count && Count() > 0)
        delete Items(Count() - 1);
}

bool TKeyLock::IsEmpty() const {
    for (int i = 0; i < Count(); ++i) {
        if (!Items(i)->IsEmpty())
            return false;
    }
    return true;
}

void TKeyLock::Assign(const TKeyLock& source) {
    AssignCopies(*this, source);
}
