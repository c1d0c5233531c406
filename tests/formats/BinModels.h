#pragma once

#include "model/Keyboards.h"

// Keyboard models for the binary image tests, the image fuzz target and its seed corpus.
namespace binlayout {

// Model identifiers.
enum : int {
    OneKeyModel = 3,    // one key, one layer, no key lock, no reader
    NoReaderModel = 5,  // 3 x 2 keys, two layers, two key lock positions
    ReaderModel = 7,    // 4 x 2 keys, four layers, three positions, reader with tracks 1 and 3
    WordFormModel = 11, // one key, one layer, one position, reader with track 1
};

struct TModelSpec {
    int Id;
    int Cols;
    int Rows;
    int Layers;
    int KeyPos;
    bool Reader = false;
    bool Track1 = false;
    bool Track2 = false;
    bool Track3 = false;
};

inline constexpr TModelSpec Models[] = {
    {OneKeyModel, 1, 1, 1, 0},
    {NoReaderModel, 3, 2, 2, 2},
    {ReaderModel, 4, 2, 4, 3, true, true, false, true},
    {WordFormModel, 1, 1, 1, 1, true, true, false, false},
};

// A model of cols x rows keys numbered row by row from 1.
inline TKeyboard* AddModel(TKeyboards& keyboards, const TModelSpec& spec) {
    TKeyboard* keyboard = keyboards.Add();
    keyboard->SetID(spec.Id);
    keyboard->SetWidth(spec.Cols);
    keyboard->SetHeight(spec.Rows);
    keyboard->SetLayers(spec.Layers);
    keyboard->SetKeyPos(spec.KeyPos);
    keyboard->SetHasReader(spec.Reader);
    keyboard->SetTrack1(spec.Track1);
    keyboard->SetTrack2(spec.Track2);
    keyboard->SetTrack3(spec.Track3);
    int number = 0;
    for (int row = 1; row <= spec.Rows; ++row) {
        for (int col = 1; col <= spec.Cols; ++col) {
            TKeyDef* def = keyboard->KeyDefs().Add();
            def->SetLeft(col);
            def->SetTop(row);
            def->SetLogicalNumber(++number);
        }
    }
    return keyboard;
}

inline void AddModels(TKeyboards& keyboards) {
    for (const TModelSpec& spec : Models)
        AddModel(keyboards, spec);
}

} // namespace binlayout
