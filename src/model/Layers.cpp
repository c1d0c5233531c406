/*
 * Builds layers with their fixed sections and manages the list of layers. A layer owns its
 * sections as child components and copies them one by one.
 */
#include "model/Layers.h"

#include "model/AssignCopies.h"
#include "support/Error.h"

// The sections are created in the order the members are declared, which also fixes their order as
// children; reordering the members changes the traversal.
TLayer::TLayer(TMComponent* owner)
    : TMComponent(owner), msr_(new TMSR(this)), keyLock_(new TKeyLock(this)),
      keys_(new TKeys(this)), iButton_(new TIButton(this)), scrollWheel_(new TScrollWheel(this)) {}

TKey* TLayer::KeyByPos(int col, int row) const {
    if (TKey* key = FindKey(col, row))
        return key;
    throw EError(QStringLiteral("%1 not found.").arg(KeyCaption(col, row)));
}

int TLayer::Index() const {
    const TMComponent* owner = Owner();
    if (!owner)
        return -1;
    // Searched afresh on each call, so the answer stays right after layers are added or removed.
    for (int i = 0; i < owner->Count(); ++i) {
        if (owner->Items(i) == this)
            return i;
    }
    return -1;
}

void TLayer::Assign(const TLayer& source) {
    if (&source == this)
        return;
    msr_->Assign(*source.msr_);
    keys_->Assign(*source.keys_);
    keyLock_->Assign(*source.keyLock_);
    iButton_->Assign(*source.iButton_);
    scrollWheel_->Assign(*source.scrollWheel_);
}

TLayer* TLayers::Add() {
    // Taken before the new layer registers itself and raises Count().
    const int number = Count() + 1;
    TLayer* layer = new TLayer(this);
    layer->SetCaption(QStringLiteral("%1 %2").arg(QStringLiteral("Layer")).arg(number));
    return layer;
}

void TLayers::CheckCount(int count) {
    if (count <= 0 || count > MaxCount)
        throw EError(QStringLiteral("Invalid layer count: %1").arg(count));
}

void TLayers::SetCount(int count) {
    // Checked before the first change, so a refused count leaves the existing layers untouched.
    CheckCount(count);
    while (Count() < count)
        Add();
    while (Count() > count)
        delete Items(Count() - 1);
}

void TLayers::Assign(const TLayers& source) {
    AssignCopies(*this, source);
}
