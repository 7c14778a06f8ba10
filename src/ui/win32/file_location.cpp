#include "ui/win32/file_location.h"

#include "ui/win32/windows_api.h"

#include <shlobj.h>

#include <filesystem>

namespace {

struct ItemIdList {
    explicit ItemIdList(const std::wstring& path) : list(::ILCreateFromPathW(path.c_str())) {}
    ~ItemIdList() {
        if (list) ::ILFree(list);
    }
    ItemIdList(const ItemIdList&) = delete;
    ItemIdList& operator=(const ItemIdList&) = delete;
    PIDLIST_ABSOLUTE list;
};

}  // namespace

void OpenFileLocation(const std::wstring& path) {
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool shown = false;
    {
        const ItemIdList item(path);
        shown = item.list != nullptr && SUCCEEDED(::SHOpenFolderAndSelectItems(item.list, 0, nullptr, 0));
    }
    if (!shown) {
        const std::wstring folder = std::filesystem::path(path).parent_path().native();
        ::ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
}
