#pragma once
// The list's focused row, as the keyboard uses it: where the focus goes when
// Delete removes it, and what the status line says while it has the focus.

#include <optional>

#include "controls/queue_entry.h"
#include "text/text.h"

// Before Delete removes `row` of `rows`: the row to take the focus and the
// selection, the next one or, at the end, the one before; -1 for none.
int RowToFocusAfterRemoving(int row, int rows);

// What the status line shows: its own text (the file in hand, the files
// found, the end of the run), except while the list's focused entry has failed
// and no file is in hand: then why that entry's file waits, so the reason is
// read without a pointer.
Text StatusLineOf(const Text& status, const std::optional<QueueEntry>& focused, bool fileInHand);
