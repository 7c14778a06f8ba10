#include "app/queue_batch.h"

#include "controls/shared_controls.h"

void AddToQueue(const std::vector<Text>& paths) {
    for (const Text& path : paths) g_listFiles.AddString(path);
}
