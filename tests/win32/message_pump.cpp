#include "message_pump.h"

#include <oleacc.h>

#include <cwctype>

namespace {

void ServeQueued(HWND dialog) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (::IsWindow(dialog) && ::IsDialogMessageW(dialog, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

void PumpPending(HWND dialog) {
    ServeQueued(dialog);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
    do {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        ServeQueued(dialog);
    } while (std::chrono::steady_clock::now() < until);
}

bool PumpUntil(HWND dialog, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        ServeQueued(dialog);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassName(HWND window) {
    std::wstring name(256, L'\0');  // class names are at most 256 characters
    name.resize(static_cast<std::size_t>(::GetClassNameW(window, name.data(), static_cast<int>(name.size()))));
    for (auto& c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name;
}

std::vector<std::wstring> ListBoxItems(HWND list) {
    std::vector<std::wstring> items;
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object)))) {
        return items;
    }
    const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = static_cast<LONG>(i + 1);
        BSTR name = nullptr;
        const HRESULT got = object->get_accName(child, &name);
        items.push_back(SUCCEEDED(got) && name ? std::wstring(name, ::SysStringLen(name)) : std::wstring());
        ::SysFreeString(name);
    }
    object->Release();
    return items;
}
