#pragma once
// The form every queued path takes, whichever way it came (a drop, the
// program's arguments, a later start's hand-over): a full path with no
// trailing separator, so "dir/" and "dir" are one entry and the pass's
// names ("dir.z8x") come out right.

#include <filesystem>

#include "text/text.h"

// `path` without the separators at its end; a root ("/", "C:\") stays as it is.
Text WithoutTrailingSeparators(Text path);

// A program argument as a full path, in the form above; the argument itself
// when the current folder cannot be had.
Text FullPathOf(const std::filesystem::path& argument);
