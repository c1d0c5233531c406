#pragma once

#include "sim/SimState.h"

// KB-128: 128 keys, four layers, three tracks, eight key lock positions.
constexpr int LargestModel = 5;
constexpr uint16_t LargestMemSize = 65535;

// A simulated keyboard of that model with the largest memory, empty.
inline TSimState LargeKeyboard() {
    TSimState state = TSimState::Default();
    for (TSimDeviceInfo* info : {&state.ProgramInfo, &state.LoaderInfo}) {
        info->MemSize = LargestMemSize;
        info->Model = LargestModel;
        info->Track3 = true;
        info->PosCount = 8;
    }
    state.LoaderInfo.KeyCount = 128;
    state.LayoutMemory = QByteArray(LargestMemSize, '\0');
    state.ProgramMemory.resize(LargestMemSize, '\0');
    return state;
}
