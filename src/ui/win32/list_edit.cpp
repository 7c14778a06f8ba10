#include "ui/win32/list_edit.h"

#include <algorithm>

ListEdit PlanListEdit(const std::vector<Text>& shown, const std::vector<Text>& wanted) {
    const std::size_t common = std::min(shown.size(), wanted.size());
    std::size_t head = 0;
    while (head < common && shown[head] == wanted[head]) ++head;
    // The tail may not reach into the head: with duplicates both could claim an entry.
    std::size_t tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail] == wanted[wanted.size() - 1 - tail]) ++tail;
    return ListEdit{head, shown.size() - head - tail, wanted.size() - head - tail};
}
