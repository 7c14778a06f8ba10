#pragma once
// Many paths into the queue at once: the one place that does it, so that a
// faster way of adding many entries serves every caller.

#include <vector>

#include "text/text.h"

// Adds `paths` to g_listFiles as they are, under one lock and with one change
// for the views (any thread).
void AddToQueue(const std::vector<Text>& paths);
