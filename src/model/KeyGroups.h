#pragma once

#include "model/CellRect.h"
#include "model/MComponent.h"

// Neighbouring cells that act as one physical key on every layer. The key at the top-left
// cell stands for the whole group.
class TKeyGroup : public TMComponent {
public:
    explicit TKeyGroup(TMComponent* owner = nullptr) : TMComponent(owner) {}

    int Left() const { return rect_.Left; }
    int Top() const { return rect_.Top; }
    int Right() const { return rect_.Right; }
    int Bottom() const { return rect_.Bottom; }
    const TCellRect& Rect() const { return rect_; }
    void SetRect(const TCellRect& rect) { rect_ = rect; }

    bool Contains(int col, int row) const { return rect_.Contains(col, row); }
    // True when the rectangles share at least one cell, also when they only cross like the
    // arms of a plus sign (a corner test alone would let such groups overlap).
    bool Intersects(const TCellRect& rect) const;
    // Copies the rectangle and takes over the source's identifier.
    void Assign(const TKeyGroup& source);

private:
    TCellRect rect_;
};

// The key groups of a layout, common to all layers.
class TKeyGroups : public TMComponent {
public:
    explicit TKeyGroups(TMComponent* owner = nullptr) : TMComponent(owner) {}

    TKeyGroup* Items(int index) const { return static_cast<TKeyGroup*>(TMComponent::Items(index)); }
    TKeyGroup* Add() { return new TKeyGroup(this); }
    // First group holding the cell, or none.
    TKeyGroup* FindGroup(int col, int row) const;

    void Clear() override { DestroyChildren(); }
    void Assign(const TKeyGroups& source);
};
