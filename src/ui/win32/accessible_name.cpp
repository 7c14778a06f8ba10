#include "ui/win32/accessible_name.h"

#include <oleacc.h>

#include <memory>

#include "ui/win32/com_object.h"

namespace {

constexpr UINT_PTR kSubclassId = 0xACC;

struct Naming {
    std::wstring name;
    std::function<std::wstring(long)> describe;
    // For a list that keeps no text of its own (LBS_NODATA).
    std::function<std::wstring(long)> nameChild;
};

HRESULT ReturnString(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The system's object for the control, with our name and descriptions.
class NamedAccessible final : public ComObject<NamedAccessible, IAccessible> {
public:
    NamedAccessible(ComPtr<IAccessible> inner, std::shared_ptr<const Naming> naming)
        : inner_(std::move(inner)), naming_(std::move(naming)) {}

    // IUnknown: IDispatch too, and the rest from the system's object
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Anything else the system object offers (IEnumVARIANT, IOleWindow...) comes from it.
        return inner_->QueryInterface(riid, object);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return inner_->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argument) override {
        return inner_->Invoke(id, riid, lcid, flags, params, result, exception, argument);
    }

    // IAccessible: the two we answer
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return ReturnString(naming_->name, name);
        if (child.vt == VT_I4 && naming_->nameChild) {
            const std::wstring text = naming_->nameChild(child.lVal);
            if (!text.empty()) return ReturnString(text, name);
        }
        return inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (child.vt == VT_I4 && child.lVal != CHILDID_SELF && naming_->describe) {
            const std::wstring text = naming_->describe(child.lVal);
            if (!text.empty()) return ReturnString(text, description);
        }
        return inner_->get_accDescription(child, description);
    }

    // IAccessible: the rest as the system has them
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return inner_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return inner_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    ComPtr<IAccessible> inner_;
    // Shared: a client may hold this object after the control has gone.
    std::shared_ptr<const Naming> naming_;
};

using SharedNaming = std::shared_ptr<Naming>;

LRESULT CALLBACK NamingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* naming = reinterpret_cast<SharedNaming*>(data);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        void* inner = nullptr;
        if (SUCCEEDED(::CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible), &inner))) {
            const auto named = NamedAccessible::Make(ComPtr<IAccessible>(static_cast<IAccessible*>(inner)), *naming);
            // The result holds a reference of its own.
            return ::LresultFromObject(__uuidof(IAccessible), wParam, named.get());
        }
    }
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(control, NamingProc, kSubclassId);
        // What the callback reads goes with the window; a client that still
        // holds the object then gets the system's answers.
        (*naming)->describe = nullptr;
        (*naming)->nameChild = nullptr;
        const std::unique_ptr<SharedNaming> done(naming);
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void SetAccessibleName(HWND control, std::wstring name, std::function<std::wstring(long child)> describe,
                       std::function<std::wstring(long child)> nameChild) {
    auto naming = std::make_unique<SharedNaming>(
        std::make_shared<Naming>(Naming{std::move(name), std::move(describe), std::move(nameChild)}));
    if (::SetWindowSubclass(control, NamingProc, kSubclassId, reinterpret_cast<DWORD_PTR>(naming.get()))) {
        static_cast<void>(naming.release());  // freed at WM_NCDESTROY
    }
}
