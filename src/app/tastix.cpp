/*
 * Tunes the allocator before any GUI work, then returns RunGui's exit code.
 */
#include "app/gui/GuiApp.h"
#include "support/Allocator.h"

int main(int argc, char* argv[]) {
    TuneAllocator();
    return RunGui(argc, argv);
}
