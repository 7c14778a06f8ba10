#include "app/list_menu.h"

#include "app/window_keys.h"
#include "app/window_texts.h"
#include "i18n/translate.h"

ListTarget TargetOf(const std::optional<QueueEntry>& row) {
    if (!row) return {};
    return {row->id, row->text};
}

ListMenu ListMenuFor(const std::optional<QueueEntry>& row, int count) {
    const bool onRow = row && row->id != 0;
    return ListMenu{
        TargetOf(row),
        {{
            {ListCommand::AddFiles, TextFromUtf8(Tr(kAddFilesUtf8)), true, false, ShortcutText(KeyAction::AddFiles)},
            {ListCommand::AddFolder, TextFromUtf8(Tr(kAddFolderUtf8)), true, false, ShortcutText(KeyAction::AddFolder)},
            {ListCommand::Remove, TextFromUtf8(Tr(kRemoveEntryUtf8)), onRow, true, {}},
            {ListCommand::Clear, TextFromUtf8(Tr(kClearListUtf8)), count > 0, false, {}},
            {ListCommand::OpenLocation, TextFromUtf8(Tr(kOpenLocationUtf8)), onRow, true, {}},
        }},
    };
}
