#pragma once
// The files the window wrote in the run going on, by identity, so that a
// folder dropped again during the run does not queue the twins it just
// wrote: they would clash with their originals, and the run never end.
//
// Threads: the worker notes, the folder walk asks, the UI thread forgets;
// each call is atomic.

#include <filesystem>

#include "platform/file.h"

// `written` (just made by a pass) is one of the run's files.
void NoteWritten(const std::filesystem::path& written);
bool WasWritten(const z8x::platform::FileId& id);
// A new run: what earlier ones wrote is a file like any other.
void ForgetWritten();
