#include "ui/win32/screen_reader.h"

#include <ole2.h>
#include <uiautomationcore.h>

namespace {

// UI Automation's notification, from uiautomationcore.dll when it has one:
// the toolchain has no import library for it, and older systems lack it.
// The kinds as UI Automation numbers them.
constexpr int kActionCompleted = 2;      // NotificationKind_ActionCompleted
constexpr int kImportantMostRecent = 1;  // NotificationProcessing_ImportantMostRecent
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

struct Automation {
    HostProvider hostProvider = nullptr;
    RaiseNotification raise = nullptr;
};

const Automation& AutomationFunctions() {
    static const Automation functions = [] {
        Automation found;
        // Loaded for the program's life: the system keeps it loaded anyway once used.
        if (HMODULE module = ::LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            found.hostProvider = reinterpret_cast<HostProvider>(
                reinterpret_cast<void*>(::GetProcAddress(module, "UiaHostProviderFromHwnd")));
            found.raise = reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void*>(::GetProcAddress(module, "UiaRaiseNotificationEvent")));
        }
        return found;
    }();
    return functions;
}

class Bstr {
public:
    explicit Bstr(const std::wstring& text) : text_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { ::SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

}  // namespace

void NotifyNameChanged(HWND control) { ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF); }

void NotifyDescriptionChanged(HWND list, int row) {
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, list, OBJID_CLIENT, row + 1);
}

bool AnnounceNow(HWND control, const std::wstring& text) {
    const Automation& automation = AutomationFunctions();
    if (automation.hostProvider == nullptr || automation.raise == nullptr) return false;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(automation.hostProvider(control, &provider)) || provider == nullptr) return false;
    const Bstr said(text);
    const Bstr activity(L"Z8X33.RunFinished");
    const bool raised = SUCCEEDED(
        automation.raise(provider, kActionCompleted, kImportantMostRecent, said.get(), activity.get()));
    provider->Release();
    return raised;
}
