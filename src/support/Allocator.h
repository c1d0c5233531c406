#pragma once

// Sets the C library's allocator up for the program's pattern of work: layouts and XML
// documents build and free tens of thousands of small blocks between large ones. Called
// once, first thing in main.
void TuneAllocator();
