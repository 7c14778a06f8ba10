#include "drop_block.h"

#include <shlobj.h>

#include <cstring>

UniqueGlobal MakeDropBlock(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const auto& path : paths) list.append(path).push_back(L'\0');
    list.push_back(L'\0');

    const std::size_t listBytes = list.size() * sizeof(wchar_t);
    UniqueGlobal block(::GlobalAlloc(GHND, sizeof(DROPFILES) + listBytes));
    if (!block) return block;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block.get()));
    if (!header) return {};
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), listBytes);
    ::GlobalUnlock(block.get());
    return block;
}
