#include "controls/list_box.h"

#include <utility>

bool CListBox::GetText(int index, Text& text) const {
    auto entry = GetEntry(index);
    if (!entry) return false;
    text = std::move(entry->text);
    return true;
}

std::optional<CListBox::Entry> CListBox::GetEntry(int index) const {
    if (index < 0) return std::nullopt;
    return queue_.At(static_cast<std::size_t>(index));
}

int CListBox::DeleteString(int index) {
    if (index < 0) return -1;
    const auto left = queue_.RemoveAt(static_cast<std::size_t>(index));
    return left ? static_cast<int>(*left) : -1;
}
