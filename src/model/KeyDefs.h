#pragma once

#include "model/OwnedList.h"

// One key position of a keyboard model. Top and Left count grid rows and columns from 1
// (row and column 0 are the grid's headers); LogicalNumber becomes the key's number.
class TKeyDef : public TListItem<TKeyDef> {
public:
    int Top() const { return top_; }
    void SetTop(int top) { top_ = top; }
    int Left() const { return left_; }
    void SetLeft(int left) { left_ = left; }
    int LogicalNumber() const { return logicalNumber_; }
    void SetLogicalNumber(int number) { logicalNumber_ = number; }

private:
    int top_ = 0;
    int left_ = 0;
    int logicalNumber_ = 0;
};

class TKeyDefs : public TOwnedList<TKeyDef> {};
