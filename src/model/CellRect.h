#pragma once

// A rectangle of grid cells, 1-based, both corners inclusive.
struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Contains(int col, int row) const {
        return Left <= col && col <= Right && Top <= row && row <= Bottom;
    }

    friend bool operator==(const TCellRect&, const TCellRect&) = default;
};
