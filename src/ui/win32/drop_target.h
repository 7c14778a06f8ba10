#pragma once
// A drop target for files: what Explorer's verb hands a selection to, in one
// call whatever its size (a command line stops at 32,767 characters). It
// takes the shell's file list (CF_HDROP) from the data object dropped on it.
//
// Threads: COM calls in on the thread that registered the factory (a
// single-threaded apartment), and the sink runs there.

#include <functional>
#include <string>
#include <vector>

#include "ui/win32/com_object.h"

#include <oleidl.h>

// Receives a drop's paths, in the drop's order.
using DroppedPathsSink = std::function<void(std::vector<std::wstring>&&)>;

// DragEnter and DragOver offer a copy for a data object that holds files, and
// none for any other; Drop hands the files to `sink`.
ComPtr<IDropTarget> MakePathDropTarget(DroppedPathsSink sink);
// Makes such targets, each handing on to `sink`, for CoRegisterClassObject.
ComPtr<IClassFactory> MakePathDropTargetFactory(DroppedPathsSink sink);
