// drop_onto_hook.dll: loaded into the window's process by the system's hook
// machinery; turns drop_onto.exe's request into a WM_DROPFILES of that process.
//
// Threads: DropHookProc runs on the window's UI thread, whenever it takes a
// message from its queue.

#include <string>
#include <vector>

#include "drop_block.h"
#include "drop_onto.h"

namespace {

using UniqueKernelHandle = UniqueHandle<HANDLE, &::CloseHandle>;
using UniqueView = UniqueHandle<LPCVOID, &::UnmapViewOfFile>;

std::vector<std::wstring> SharedPaths() {
    const UniqueKernelHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, kDropPathsMapping));
    if (!mapping) return {};
    const UniqueView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return {};
    std::vector<std::wstring> paths;
    for (auto* at = static_cast<const wchar_t*>(view.get()); *at; at += paths.back().size() + 1) paths.emplace_back(at);
    return paths;
}

void DeliverDrop(HWND window) {
    UniqueGlobal block = MakeDropBlock(SharedPaths());
    // The receiver frees the block with DragFinish.
    if (block && ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block.get()), 0)) block.release();
    const UniqueKernelHandle done(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kDropDoneEvent));
    if (done) ::SetEvent(done.get());
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DropHookProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = ::RegisterWindowMessageW(kDropRequestMessage);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == request) {
        DeliverDrop(msg->hwnd);
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
