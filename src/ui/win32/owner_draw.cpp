#include "ui/win32/owner_draw.h"

#include "app/row_look.h"
#include "controls/shorten.h"

namespace {

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The label's font in a DC of its own, for measuring outside WM_DRAWITEM.
class LabelDC {
public:
    explicit LabelDC(HWND label) : label_(label), dc_(::GetDC(label)) {
        if (auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)))
            old_ = ::SelectObject(dc_, font);
    }
    ~LabelDC() {
        if (old_) ::SelectObject(dc_, old_);
        ::ReleaseDC(label_, dc_);
    }
    LabelDC(const LabelDC&) = delete;
    LabelDC& operator=(const LabelDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND label_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

void DrawLine(HDC dc, const std::wstring& text, RECT box) {
    const std::wstring shown = ShortenToWidth(dc, text, box.right - box.left);
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

std::wstring ShortenToWidth(HDC dc, const std::wstring& text, int width) {
    return ShortenPath(text, [&](const Text& candidate) { return TextWidth(dc, candidate) <= width; });
}

void DrawListRow(const DRAWITEMSTRUCT& item, const CListBox::Entry* entry) {
    HDC dc = item.hDC;
    RECT row = item.rcItem;
    if (item.itemID == static_cast<UINT>(-1) || entry == nullptr) {
        if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &row);
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &row, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(dc, TRANSPARENT);

    RECT text = row;
    text.left += 2;
    if (RowLookOf(*entry).warning) {
        const int side = row.bottom - row.top - 2;
        ::DrawIconEx(dc, text.left, row.top + 1, ::LoadIconW(nullptr, IDI_WARNING), side, side, 0, nullptr, DI_NORMAL);
        text.left += side + 3;
    }
    text.right -= 2;
    DrawLine(dc, entry->text, text);
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &row);
}

void DrawStatusLabel(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    HGDIOBJ old = nullptr;
    if (auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)))
        old = ::SelectObject(dc, font);
    RECT box = item.rcItem;
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    DrawLine(dc, TextOf(item.hwndItem), box);
    if (old) ::SelectObject(dc, old);
}

std::wstring ShownStatusText(HWND label) {
    const LabelDC dc(label);
    RECT box{};
    ::GetClientRect(label, &box);
    return ShortenToWidth(dc.get(), TextOf(label), box.right - box.left);
}

void FitRowsToFont(HWND list) {
    if (HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        ::SendMessageW(list, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
    }
}
