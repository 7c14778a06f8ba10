#include "app/focused_row.h"

#include "app/row_look.h"

int RowToFocusAfterRemoving(int row, int rows) {
    if (row < 0 || row >= rows || rows <= 1) return -1;
    return row + 1 < rows ? row + 1 : row - 1;
}

Text StatusLineOf(const Text& status, const std::optional<QueueEntry>& focused, bool fileInHand) {
    if (fileInHand || !focused || focused->failures <= 0) return status;
    return FailureNote(*focused);
}
