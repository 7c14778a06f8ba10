#pragma once
// How the windows show one queue entry and the status label: the row's text,
// its tooltip, what a screen reader reads as its description, whether it
// carries a warning mark; and the status label's tooltip.

#include "controls/queue_entry.h"
#include "text/text.h"

struct RowLook {
    Text text;         // the full path; drawing may shorten it
    Text tooltip;      // the full path, and on a second line the failure note
    Text description;  // the failure note alone; empty for an entry that has not failed
    bool warning = false;
};

RowLook RowLookOf(const QueueEntry& entry);

// "<reason> (<n>번 시도)": why the entry's file waits and how many attempts
// failed; empty for an entry that has not failed.
Text FailureNote(const QueueEntry& entry);

// The status label's tooltip: its whole text while it is drawn shortened,
// nothing while it is drawn whole.
Text StatusTooltip(const Text& full, const Text& shown);
