#pragma once
// The UI thread's part in a test: serving the dialog while the worker runs.
// Waits are bounded so that a broken case fails instead of hanging.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ui/win32/windows_api.h"

// Serves every message already queued, with the dialog's keyboard handling,
// and then those of the next frame: a view that refreshed a moment ago shows
// a later change at the frame's end.
void PumpPending(HWND dialog);
// Serves messages until `done` holds; false if `limit` passed first.
bool PumpUntil(HWND dialog, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
// The rows as a screen reader reads them (the list keeps no text of its own).
std::vector<std::wstring> ListBoxItems(HWND list);
