#pragma once
// Reading a shell drop.

#include <string>
#include <vector>

#include "ui/win32/windows_api.h"

// The full paths a drop carries, in the drop's order, at whatever length they have.
std::vector<std::wstring> DroppedPaths(HDROP drop);
