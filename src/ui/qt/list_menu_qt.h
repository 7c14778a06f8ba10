#pragma once
// The list's context menu (app/list_menu.h) as a Qt menu.
//
// Threads: UI thread.

#include <QMenu>
#include <functional>
#include <memory>

#include "app/list_menu.h"

class QWidget;

// Each item named for tests and tools, its shortcut shown at its right; a
// chosen item calls `run` with its command and the entry the menu was opened on.
std::unique_ptr<QMenu> MenuOfList(const ListMenu& model, QWidget* parent,
                                  std::function<void(ListCommand, const ListTarget&)> run);
