#pragma once
// What drop_onto.exe and the hook it plants in the window's process share.
// A drop's memory belongs to the process that receives it, so the hook builds
// the drop there from paths the helper leaves in named shared memory.

#include <windows.h>

// The paths, wide, each terminated, with one more terminator at the end.
inline constexpr const wchar_t* kDropPathsMapping = L"Local\\Z8X33DropOntoPaths";
// Set by the hook once WM_DROPFILES is on its way.
inline constexpr const wchar_t* kDropDoneEvent = L"Local\\Z8X33DropOntoDone";
// Posted to the window; the hook turns it into the drop.
inline constexpr const wchar_t* kDropRequestMessage = L"Z8X33DropOntoRequest";
inline constexpr const char* kDropHookProcName = "DropHookProc";
