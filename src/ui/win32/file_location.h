#pragma once
// Shows a queued file in Explorer: its folder opened with the file selected,
// or the folder alone where that cannot be done. UI thread.

#include <string>

void OpenFileLocation(const std::wstring& path);
