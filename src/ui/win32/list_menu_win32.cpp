#include "ui/win32/list_menu_win32.h"

#include <string>

UINT MenuIdOf(ListCommand command) {
    switch (command) {
        case ListCommand::AddFiles: return ID_LIST_ADD_FILES;
        case ListCommand::AddFolder: return ID_LIST_ADD_FOLDER;
        case ListCommand::Remove: return ID_LIST_REMOVE;
        case ListCommand::Clear: return ID_LIST_CLEAR;
        case ListCommand::OpenLocation: return ID_LIST_OPEN;
    }
    return 0;
}

UniqueMenu MenuOfList(const ListMenu& model) {
    UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return menu;
    for (const ListMenuItem& item : model.items) {
        if (item.separatorBefore) ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        // After a tab, the menu shows a shortcut aligned at its right.
        const std::wstring text = item.shortcut.empty() ? item.text : item.text + L"\t" + item.shortcut;
        ::AppendMenuW(menu.get(), static_cast<UINT>(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED)),
                      MenuIdOf(item.command), text.c_str());
    }
    return menu;
}
