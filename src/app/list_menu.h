#pragma once
// The queue's context menu, toolkit-free: its items in order, which are
// enabled, and the entry they act on. A window draws it in its own way and
// hands the chosen command back (MainDialogPresenter::Run).

#include <array>
#include <optional>

#include "controls/queue_entry.h"
#include "text/text.h"

enum class ListCommand { AddFiles, AddFolder, Remove, Clear, OpenLocation };

// The entry a menu or Delete acts on, held by identity and text: the list may
// change while the menu is open. Id 0 names no entry.
struct ListTarget {
    EntryId id = 0;
    Text path;
};

struct ListMenuItem {
    ListCommand command;
    Text text;
    bool enabled = false;
    bool separatorBefore = false;
    Text shortcut;  // shown beside the text ("Ctrl+O"); empty for none
};

struct ListMenu {
    ListTarget target;
    std::array<ListMenuItem, 5> items;
};

// The menu over `row` (none: the pointer is over no entry) of a list holding
// `count` entries: "파일 추가…" (Ctrl+O), "폴더 추가…" (Ctrl+Shift+O), a
// separator, "목록에서 제거", "목록 비우기", a separator, "파일 위치 열기".
// Adding works on an empty list too, so the menu is the mouse-free way in.
ListMenu ListMenuFor(const std::optional<QueueEntry>& row, int count);

ListTarget TargetOf(const std::optional<QueueEntry>& row);
