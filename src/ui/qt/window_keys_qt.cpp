#include "ui/qt/window_keys_qt.h"

#include <QKeyEvent>

namespace {

WindowKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_O: return WindowKey::O;
        case Qt::Key_V: return WindowKey::V;
        case Qt::Key_Insert: return WindowKey::Insert;
        case Qt::Key_Delete: return WindowKey::Delete;
        case Qt::Key_F10: return WindowKey::F10;
        case Qt::Key_Menu: return WindowKey::Menu;
        case Qt::Key_Return:
        case Qt::Key_Enter: return WindowKey::Enter;
        default: return WindowKey::Other;
    }
}

}  // namespace

KeyPress KeyPressOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return KeyPress{KeyOf(event.key()), modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                    modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier)};
}
