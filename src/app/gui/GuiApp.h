#pragma once

// The graphical program: log banner, service mode, then the main window and its message
// loop. Returns the process exit code.
int RunGui(int argc, char* argv[]);
