#pragma once
// What the window's keys do, decided once for both toolkits: each toolkit
// names the key it got in these terms and does what comes back.
//
//   Ctrl+O          add files (the system's file chooser)    anywhere
//   Ctrl+Shift+O    add a folder (its files, as a drop)       anywhere
//   Ctrl+V,
//   Shift+Insert    paste files copied in a file manager      anywhere
//   Delete          remove the focused entry                  in the list
//   Shift+F10,
//   Menu            the list's menu at the focused entry       in the list
//   Enter           nothing: the queue stays, the window stays in the list
//   Enter           Close, as its button does, through the window's
//                   one way to close                where no control takes it
//
// Any other key, Enter on a button included, is the toolkit's as ever (Enter
// and Space press the focused button, Esc is Close, Tab moves the focus).

#include <optional>

#include "text/text.h"

enum class WindowKey { O, V, Insert, Delete, F10, Menu, Enter, Other };

struct KeyPress {
    WindowKey key = WindowKey::Other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

enum class KeyAction { AddFiles, AddFolder, Paste, RemoveFocused, OpenListMenu, Close, Nothing };

// Where the key was pressed: in the list, on another control (a button), or
// at the window itself, which no control took it from (Qt: the dialog's own
// key handler; Win32: Enter with no default button, the dialog's IDOK).
enum class KeyFocus { List, Elsewhere, Window };

// The action `press` stands for where the focus is; none leaves the key to
// the toolkit.
std::optional<KeyAction> ActionForKey(const KeyPress& press, KeyFocus focus);

// How a menu shows the shortcut of `action` ("Ctrl+O"); empty for none.
Text ShortcutText(KeyAction action);
