#pragma once
// Shows a queued file in the file manager: its folder opened with the file
// selected (org.freedesktop.FileManager1 on the session bus), or, where no
// file manager offers that, the folder opened by the desktop. On the UI thread;
// returns at once.

#include "text/text.h"

void OpenFileLocation(const Text& path);
