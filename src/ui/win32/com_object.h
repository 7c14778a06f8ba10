#pragma once
// COM interface pointers owned like any other handle, and objects of ours
// whose lifetime COM's reference count decides.

#include <atomic>
#include <memory>
#include <utility>

#include "ui/win32/windows_api.h"

#include <objbase.h>

struct ComRelease {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
// One reference, given back when the owner goes.
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// COM on this thread (a single-threaded apartment), for as long as this lives.
class ComApartment {
public:
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    explicit operator bool() const noexcept { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

// `Derived` implements the one `Interface` (beside IUnknown). It is born
// with one reference, the ComPtr Make returns; the last Release hands the
// object back to a unique_ptr, which deletes it.
template <typename Derived, typename Interface>
class ComObject : public Interface {
public:
    template <typename... Args>
    static ComPtr<Derived> Make(Args&&... args) {
        return ComPtr<Derived>(std::make_unique<Derived>(std::forward<Args>(args)...).release());
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid != IID_IUnknown && iid != __uuidof(Interface)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) std::unique_ptr<Derived>(static_cast<Derived*>(this)).reset();
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};
