#include "app/queue_batch.h"

#include "controls/shared_controls.h"

void AddToQueue(const std::vector<Text>& paths) { g_listFiles.AddStrings(paths); }
