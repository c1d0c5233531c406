#pragma once

class TKBLayout;

// Fills a layout of the 128-key model as the largest files are: four layers, every key a
// 40-code macro with a melody and a 4 KB picture. Each variant gives every key other codes,
// notes and caption, so the files of two variants differ from start to end.
void FillLargestLayout(TKBLayout& layout, int variant);

// The model the largest layout is made for (128 keys, four layers).
constexpr int LargestModelID = 5;
