// Drops files onto another program's window as the shell would, for scripts
// that show the window with files queued (a Wine session has no shell to drag from).
//   drop_onto.exe WINDOW_TITLE PATH...
// Exit status: 0 delivered, 1 not delivered, 2 wrong usage.

#include <cstring>
#include <iostream>
#include <string>

#include "drop_onto.h"
#include "ui/win32/unique_handle.h"

namespace {

using UniqueKernelHandle = UniqueHandle<HANDLE, &::CloseHandle>;
using UniqueView = UniqueHandle<LPVOID, &::UnmapViewOfFile>;
using UniqueModule = UniqueHandle<HMODULE, &::FreeLibrary>;
using UniqueHook = UniqueHandle<HHOOK, &::UnhookWindowsHookEx>;

constexpr DWORD kDeliveryWaitMs = 10000;

std::wstring PathList(int count, wchar_t** paths) {
    std::wstring list;
    for (int i = 0; i < count; ++i) list.append(paths[i]).push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

UniqueKernelHandle ShareList(const std::wstring& list) {
    const DWORD bytes = static_cast<DWORD>(list.size() * sizeof(wchar_t));
    UniqueKernelHandle mapping(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, kDropPathsMapping));
    if (!mapping) return mapping;
    const UniqueView view(::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, bytes));
    if (!view) return {};
    std::memcpy(view.get(), list.data(), bytes);
    return mapping;
}

HOOKPROC HookProc(HMODULE module) {
    // Through void*: the exported symbol's real type is the hook procedure's.
    return reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(module, kDropHookProcName)));
}

bool Deliver(HWND window, const std::wstring& list) {
    const UniqueKernelHandle shared = ShareList(list);
    const UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, kDropDoneEvent));
    const UniqueModule module(::LoadLibraryW(L"drop_onto_hook.dll"));
    if (!shared || !done || !module || !HookProc(module.get())) return false;
    const UniqueHook hook(::SetWindowsHookExW(WH_GETMESSAGE, HookProc(module.get()), module.get(),
                                              ::GetWindowThreadProcessId(window, nullptr)));
    if (!hook || !::PostMessageW(window, ::RegisterWindowMessageW(kDropRequestMessage), 0, 0)) return false;
    return ::WaitForSingleObject(done.get(), kDeliveryWaitMs) == WAIT_OBJECT_0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::cerr << "usage: drop_onto WINDOW_TITLE PATH...\n";
        return 2;
    }
    const HWND window = ::FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::cerr << "drop_onto: no such window\n";
        return 1;
    }
    if (!Deliver(window, PathList(argc - 2, argv + 2))) {
        std::cerr << "drop_onto: the drop was not delivered\n";
        return 1;
    }
    return 0;
}
