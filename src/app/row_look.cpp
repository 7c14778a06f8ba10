#include "app/row_look.h"

#include <string>

#include "i18n/translate.h"

Text FailureNote(const QueueEntry& entry) {
    if (entry.failures <= 0) return {};
    // "(n번 시도)": n attempts.
    return entry.reason + TextFromUtf8(TrFormat(" (%d번 시도)", {std::to_string(entry.failures)}));
}

RowLook RowLookOf(const QueueEntry& entry) {
    RowLook look;
    look.text = entry.text;
    look.description = FailureNote(entry);
    look.tooltip = look.description.empty() ? entry.text : entry.text + TextFromUtf8("\n") + look.description;
    look.warning = entry.failures > 0;
    return look;
}

Text StatusTooltip(const Text& full, const Text& shown) { return shown == full ? Text{} : full; }
