#pragma once
// Z8X33.exe as the COM local server of Explorer's verb. The verb's key names
// our class in a DropTarget subkey; COM starts "Z8X33.exe -Embedding" (the
// installer registers the class for the user), Explorer drops the whole
// selection on the target, and the paths then go the way a start's paths go:
// to the window already open, or into a new one. They never pass through a
// command line, so a selection of any size arrives in one start.
//
// Threads: the UI thread, before any window opens.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/start_arguments.h"
#include "ui/win32/com_object.h"
#include "ui/win32/windows_api.h"

// The class, fixed for good: every installed version names it.
CLSID DropTargetClassId();
// Its registry form, "{XXXXXXXX-...}".
std::wstring DropTargetClassIdText();

// True for a start by COM: the one argument -Embedding (or /Embedding).
bool IsComServerStart(const wchar_t* commandLine);

// Serves the class to one client in this thread's `apartment`: pumps its
// messages until a drop brought paths (then returns them, once Drop has
// answered) or `patience` passed (then nothing).
std::optional<std::vector<std::wstring>> ServeOneDrop(const ComApartment& apartment,
                                                      std::chrono::milliseconds patience);

// A start by COM as the start its drop stands for: the dropped paths as the
// paths given; no paths when nothing was dropped. Nothing for any other start.
// A start by COM enters `apartment`, which the caller keeps until the program
// ends: the client lets go of its target whenever it likes after the drop,
// and that last call must find the apartment still there (Wine never answers
// a call into an apartment that has ended, and its client waits for good).
std::optional<StartArguments> DropTargetStart(const wchar_t* commandLine, std::optional<ComApartment>& apartment);
