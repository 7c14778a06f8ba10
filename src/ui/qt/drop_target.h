#pragma once
// What the window takes of a drag: local files and folders, as a copy or
// else a link, never as a move (the source would then delete the file).
//
// Threads: UI thread.

class QDragMoveEvent;
class QDropEvent;

// Tells the drag source, while it hovers, whether and how a drop would be taken.
void AnswerDrag(QDragMoveEvent* event);
// Answers a drop as AnswerDrag does; true when the window takes it.
bool AcceptDrop(QDropEvent* event);
