#include "ui/win32/desktop_files.h"

#include <shobjidl.h>

#include "app/window_texts.h"
#include "i18n/translate.h"
#include "ui/win32/com_object.h"

namespace {

// The clipboard, open until the owner goes.
class ClipboardOpen {
public:
    explicit ClipboardOpen(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardOpen() {
        if (open_) ::CloseClipboard();
    }
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// Global memory's bytes, locked until the owner goes.
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL memory) : memory_(memory), bytes_(memory ? ::GlobalLock(memory) : nullptr) {}
    ~LockedGlobal() {
        if (bytes_) ::GlobalUnlock(memory_);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    std::string Bytes() const {
        if (!bytes_) return {};
        return std::string(static_cast<const char*>(bytes_), ::GlobalSize(memory_));
    }

private:
    HGLOBAL memory_;
    void* bytes_;
};

std::wstring PathOf(IShellItem& item) {
    wchar_t* name = nullptr;
    if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &name)) || name == nullptr) return {};
    std::wstring path(name);
    ::CoTaskMemFree(name);
    return path;
}

}  // namespace

std::vector<ClipboardFormat> ClipboardFileFormats(HWND owner) {
    std::vector<ClipboardFormat> formats;
    const ClipboardOpen clipboard(owner);
    if (!clipboard) return formats;
    if (HANDLE drop = ::GetClipboardData(CF_HDROP)) {
        // The clipboard keeps the memory; it is only read here.
        const LockedGlobal bytes(static_cast<HGLOBAL>(drop));
        formats.push_back({"CF_HDROP", bytes.Bytes()});
    }
    return formats;
}

std::vector<std::wstring> ChoosePathsWith(HWND owner, MainDialogWindow::Choose what) {
    const bool folders = what == MainDialogWindow::Choose::Folders;
    const ComApartment apartment;
    IFileOpenDialog* created = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created)))) {
        return {};
    }
    const ComPtr<IFileOpenDialog> chooser(created);
    FILEOPENDIALOGOPTIONS options = 0;
    chooser->GetOptions(&options);
    options |= FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
    options |= folders ? FOS_PICKFOLDERS : FOS_FILEMUSTEXIST;
    chooser->SetOptions(options);
    chooser->SetTitle(TextFromUtf8(Tr(folders ? kChooseFolderUtf8 : kChooseFilesUtf8)).c_str());
    if (FAILED(chooser->Show(owner))) return {};  // cancelled too
    IShellItemArray* results = nullptr;
    if (FAILED(chooser->GetResults(&results))) return {};
    const ComPtr<IShellItemArray> chosen(results);
    DWORD count = 0;
    chosen->GetCount(&count);
    std::vector<std::wstring> paths;
    for (DWORD i = 0; i < count; ++i) {
        IShellItem* at = nullptr;
        if (FAILED(chosen->GetItemAt(i, &at))) continue;
        const ComPtr<IShellItem> item(at);
        if (std::wstring path = PathOf(*item); !path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}
