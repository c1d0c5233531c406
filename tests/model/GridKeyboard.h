#pragma once

#include "model/Keyboard.h"

// A model of cols x rows keys numbered row by row from 1, every cell holding a key.
inline void FillKeyboard(TKeyboard& keyboard, int cols, int rows, int layers, int keyPos = 0) {
    keyboard.SetWidth(cols);
    keyboard.SetHeight(rows);
    keyboard.SetLayers(layers);
    keyboard.SetKeyPos(keyPos);
    keyboard.KeyDefs().Clear();
    int number = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            TKeyDef* def = keyboard.KeyDefs().Add();
            def->SetLeft(col);
            def->SetTop(row);
            def->SetLogicalNumber(++number);
        }
    }
}
