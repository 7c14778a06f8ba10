// Z8X33 for Linux: one window; files dropped onto it are scrambled or restored
// beside themselves. The program takes no arguments.

#include "ui/qt/z8x33.h"

int main(int argc, char* argv[]) { return RunProgram(argc > 0 ? argv[0] : nullptr); }
