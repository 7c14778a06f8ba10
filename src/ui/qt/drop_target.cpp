#include "ui/qt/drop_target.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <optional>

#include "ui/qt/desktop_files.h"

namespace {

std::optional<Qt::DropAction> AcceptableAction(const QDropEvent* event) {
    if (LocalPathsOf(event->mimeData()).empty()) return std::nullopt;
    if (event->possibleActions() & Qt::CopyAction) return Qt::CopyAction;
    if (event->possibleActions() & Qt::LinkAction) return Qt::LinkAction;
    return std::nullopt;
}

}  // namespace

void AnswerDrag(QDragMoveEvent* event) { AcceptDrop(event); }

bool AcceptDrop(QDropEvent* event) {
    const auto action = AcceptableAction(event);
    if (!action) {
        event->ignore();
        return false;
    }
    event->setDropAction(*action);
    event->accept();
    return true;
}
