#include "ui/win32/dialog_window.h"

#include <string>

#include "app/window_texts.h"
#include "i18n/translate.h"
#include "resource.h"
#include "text/text.h"

namespace {

// Wide enough for a long path on one line, narrow enough to break the note onto its own.
constexpr LPARAM kTooltipWidth = 640;

struct Owned {
    HWND owner;
    HWND except;
};

}  // namespace

void TranslateTemplateTexts(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
        for (const char* source :
             {kCloseButtonUtf8, kStartButtonUtf8, kDropHintUtf8, kNameRuleUtf8, kWholeFileNoteUtf8}) {
            if (text == TextFromUtf8(source)) ::SetWindowTextW(child, TextFromUtf8(Tr(source)).c_str());
        }
    }
}

UniqueIcon LoadAppIcon(int widthMetric, int heightMetric) {
    return UniqueIcon(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                      IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                                      ::GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR)));
}

void CentreOnPointerScreen(HWND window) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    RECT frame{};
    ::GetWindowRect(window, &frame);
    const RECT& work = monitor.rcWork;
    const int x = work.left + (work.right - work.left - (frame.right - frame.left)) / 2;
    const int y = work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintMinimisedIcon(HWND window, HDC dc, HICON icon) {
    ::SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    ::GetClientRect(window, &client);
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, icon);
}

void CloseOwnedWindows(HWND owner, HWND except) {
    ::EndMenu();
    Owned owned{owner, except};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            const auto* of = reinterpret_cast<const Owned*>(data);
            if (::GetWindow(window, GW_OWNER) == of->owner && window != of->except && ::IsWindowVisible(window)) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
}

HWND CreateTooltipsFor(HWND dialog, std::initializer_list<int> ids) {
    const HWND tips = ::CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!tips) return nullptr;
    for (int id : ids) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(dialog, id));
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
    return tips;
}
