#pragma once
// The list's context menu (app/list_menu.h) as a Win32 popup menu.
//
// Threads: UI thread.

#include "ui/win32/windows_api.h"

#include "app/list_menu.h"
#include "ui/win32/unique_handle.h"

// The menu's command ids, one per ListCommand.
inline constexpr UINT ID_LIST_REMOVE = 0x7E01;      // ListCommand::Remove
inline constexpr UINT ID_LIST_CLEAR = 0x7E02;       // ListCommand::Clear
inline constexpr UINT ID_LIST_OPEN = 0x7E03;        // ListCommand::OpenLocation
inline constexpr UINT ID_LIST_ADD_FILES = 0x7E04;   // ListCommand::AddFiles
inline constexpr UINT ID_LIST_ADD_FOLDER = 0x7E05;  // ListCommand::AddFolder

using UniqueMenu = UniqueHandle<HMENU, &::DestroyMenu>;

UINT MenuIdOf(ListCommand command);
// Each item with its shortcut aligned at the right, greyed when not enabled.
UniqueMenu MenuOfList(const ListMenu& model);
