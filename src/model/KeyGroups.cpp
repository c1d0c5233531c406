/*
 * Rectangle tests, lookup and copying for key groups; lookup scans the groups in list order.
 */
#include "model/KeyGroups.h"

#include "model/AssignCopies.h"

bool TKeyGroup::Intersects(const TCellRect& rect) const {
    // Edges are inclusive: columns 1-2 and 2-3 meet in column 2, columns 1-2 and 3-4 do not.
    return rect_.Left <= rect.Right && rect.Left <= rect_.Right && rect_.Top <= rect.Bottom &&
           rect.Top <= rect_.Bottom;
}

void TKeyGroup::Assign(const TKeyGroup& source) {
    rect_ = source.rect_;
    SetIDFrom(source);
}

TKeyGroup* TKeyGroups::FindGroup(int col, int row) const {
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Contains(col, row))
            return Items(i);
    }
    return nullptr;
}

void TKeyGroups::Assign(const TKeyGroups& source) {
    AssignCopies(*this, source);
}
