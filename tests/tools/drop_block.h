#pragma once
// A shell drop's file list as the shell hands it to a window: a DROPFILES
// header and then wide paths, each terminated, with one more terminator at the
// end, in movable global memory. Whoever receives it as WM_DROPFILES frees it.

#include <string>
#include <vector>

#include "ui/win32/unique_handle.h"

UniqueGlobal MakeDropBlock(const std::vector<std::wstring>& paths);
