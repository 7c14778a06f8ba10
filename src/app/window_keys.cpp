#include "app/window_keys.h"

#include <array>

namespace {

struct Binding {
    WindowKey key;
    bool ctrl;
    bool shift;
    bool listOnly;
    KeyAction action;
};

// The first binding of an action is the one menus show.
constexpr std::array<Binding, 8> kBindings{{
    {WindowKey::O, true, false, false, KeyAction::AddFiles},
    {WindowKey::O, true, true, false, KeyAction::AddFolder},
    {WindowKey::V, true, false, false, KeyAction::Paste},
    {WindowKey::Insert, false, true, false, KeyAction::Paste},
    {WindowKey::Delete, false, false, true, KeyAction::RemoveFocused},
    {WindowKey::F10, false, true, true, KeyAction::OpenListMenu},
    {WindowKey::Menu, false, false, true, KeyAction::OpenListMenu},
    // Enter in the list used to press Close, ending the program: it now stays.
    {WindowKey::Enter, false, false, true, KeyAction::Nothing},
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
        if (binding.listOnly && focus != KeyFocus::List) return std::nullopt;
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
