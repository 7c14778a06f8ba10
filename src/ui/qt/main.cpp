// Z8X33 for Linux: one window; files dropped onto it, or given as arguments,
// are scrambled or restored beside themselves.

#include "ui/qt/z8x33.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
