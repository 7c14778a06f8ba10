#include "ui/win32/window_keys_win32.h"

namespace {

WindowKey KeyOf(WPARAM key) {
    switch (key) {
        case 'O': return WindowKey::O;
        case 'V': return WindowKey::V;
        case VK_INSERT: return WindowKey::Insert;
        case VK_DELETE: return WindowKey::Delete;
        case VK_F10: return WindowKey::F10;
        case VK_APPS: return WindowKey::Menu;
        case VK_RETURN: return WindowKey::Enter;
        default: return WindowKey::Other;
    }
}

bool Down(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

KeyPress KeyPressOf(WPARAM virtualKey) {
    return KeyPress{KeyOf(virtualKey), Down(VK_CONTROL), Down(VK_SHIFT),
                    Down(VK_MENU) || Down(VK_LWIN) || Down(VK_RWIN)};
}
