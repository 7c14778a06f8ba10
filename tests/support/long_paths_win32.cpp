#include "support/long_paths.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

void RemoveTree(const std::wstring& extended) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((extended + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = extended + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(child.c_str());
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(extended.c_str());
}

}  // namespace

fs::path Extended(const fs::path& path) { return fs::path(L"\\\\?\\" + path.native()); }

DeepFolder::DeepFolder(const fs::path& base, std::size_t length) {
    const fs::path& full = base;
    fs::path relative;
    for (int level = 0; (full / relative).native().size() <= length; ++level) {
        relative /= std::wstring(48, static_cast<wchar_t>(L'a' + level % 26));
        if (!::CreateDirectoryW(Extended(full / relative).c_str(), nullptr)) {
            throw std::runtime_error("cannot create a deep folder");
        }
    }
    top_ = full / *relative.begin();
    deepest_ = full / relative;
    relative_ = relative;
}

DeepFolder::~DeepFolder() { RemoveTree(L"\\\\?\\" + top_.native()); }

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((Extended(folder).native() + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list a deep folder");
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const auto utf8 = fs::path(name).u8string();
        names.emplace_back(utf8.begin(), utf8.end());
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
