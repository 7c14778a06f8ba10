#include "app/window_keys.h"

#include <array>
#include <optional>

namespace {

struct Binding {
    WindowKey key;
    bool ctrl;
    bool shift;
    std::optional<KeyFocus> only;  // none: anywhere
    KeyAction action;
};

// The first binding of an action is the one menus show.
constexpr std::array<Binding, 9> kBindings{{
    {WindowKey::O, true, false, std::nullopt, KeyAction::AddFiles},
    {WindowKey::O, true, true, std::nullopt, KeyAction::AddFolder},
    {WindowKey::V, true, false, std::nullopt, KeyAction::Paste},
    {WindowKey::Insert, false, true, std::nullopt, KeyAction::Paste},
    {WindowKey::Delete, false, false, KeyFocus::List, KeyAction::RemoveFocused},
    {WindowKey::F10, false, true, KeyFocus::List, KeyAction::OpenListMenu},
    {WindowKey::Menu, false, false, KeyFocus::List, KeyAction::OpenListMenu},
    // Enter in the list used to press Close, ending the program: it now stays.
    {WindowKey::Enter, false, false, KeyFocus::List, KeyAction::Nothing},
    // Close's meaning, wherever the toolkit would otherwise end the window by itself.
    {WindowKey::Enter, false, false, KeyFocus::Window, KeyAction::Close},
}};

const char* KeyName(WindowKey key) {
    switch (key) {
        case WindowKey::O: return "O";
        case WindowKey::V: return "V";
        case WindowKey::Insert: return "Insert";
        case WindowKey::Delete: return "Delete";
        case WindowKey::F10: return "F10";
        case WindowKey::Menu: return "Menu";
        case WindowKey::Enter: return "Enter";
        case WindowKey::Other: break;
    }
    return "";
}

}  // namespace

std::optional<KeyAction> ActionForKey(const KeyPress& press, KeyFocus focus) {
    if (press.alt) return std::nullopt;
    for (const Binding& binding : kBindings) {
        if (binding.key != press.key || binding.ctrl != press.ctrl || binding.shift != press.shift) continue;
        if (binding.only && *binding.only != focus) continue;
        return binding.action;
    }
    return std::nullopt;
}

Text ShortcutText(KeyAction action) {
    for (const Binding& binding : kBindings) {
        if (binding.action != action || binding.key == WindowKey::Other) continue;
        std::string text;
        if (binding.ctrl) text += "Ctrl+";
        if (binding.shift) text += "Shift+";
        text += KeyName(binding.key);
        return TextFromUtf8(text);
    }
    return {};
}
