/*
 * Creates, finds and copies the keys of a layer. Both searches are linear and return the first
 * match, or null when there is none.
 */
#include "model/Keys.h"

#include "model/AssignCopies.h"

TKey* TKeys::AddKey(int col, int row, int number) {
    TKey* key = Add();
    key->SetCol(col);
    key->SetRow(row);
    key->SetNumber(number);
    return key;
}

TKey* TKeys::FindKey(int col, int row) const {
    for (int i = 0; i < Count(); ++i) {
        TKey* key = Items(i);
        if (key->Col() == col && key->Row() == row)
            return key;
    }
    return nullptr;
}

TKey* TKeys::FindByNumber(int number) const {
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Number() == number)
            return Items(i);
    }
    return nullptr;
}

void TKeys::CopyDataByNumber(const TKeys& source) {
    for (int i = 0; i < Count(); ++i) {
        // A key whose number the source lacks keeps its content, whereas copying a layer by cell
        // clears such a key.
        if (const TKey* found = source.FindByNumber(Items(i)->Number()))
            Items(i)->AssignData(*found);
    }
}

void TKeys::Assign(const TKeys& source) {
    AssignCopies(*this, source);
}
