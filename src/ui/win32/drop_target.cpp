#include "ui/win32/drop_target.h"

#include <new>
#include <optional>

#include "ui/win32/drop_files.h"

namespace {

FORMATETC FileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// What GetData gives; ReleaseStgMedium frees it however it was made.
class StorageMedium {
public:
    StorageMedium() = default;
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;
    ~StorageMedium() {
        if (medium_.tymed != TYMED_NULL) ::ReleaseStgMedium(&medium_);
    }
    STGMEDIUM* Out() noexcept { return &medium_; }
    const STGMEDIUM& Get() const noexcept { return medium_; }

private:
    STGMEDIUM medium_{};
};

std::optional<std::vector<std::wstring>> FilesOf(IDataObject& data) {
    FORMATETC format = FileListFormat();
    StorageMedium medium;
    if (FAILED(data.GetData(&format, medium.Out()))) return std::nullopt;
    if (medium.Get().tymed != TYMED_HGLOBAL || medium.Get().hGlobal == nullptr) return std::nullopt;
    return DroppedPaths(static_cast<HDROP>(medium.Get().hGlobal));
}

bool HoldsFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data != nullptr && data->QueryGetData(&format) == S_OK;
}

class PathDropTarget final : public ComObject<PathDropTarget, IDropTarget> {
public:
    explicit PathDropTarget(DroppedPathsSink sink) : sink_(std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (effect == nullptr) return E_INVALIDARG;
        offered_ = HoldsFiles(data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        *effect = offered_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        if (effect == nullptr) return E_INVALIDARG;
        *effect = offered_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        offered_ = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (effect == nullptr) return E_INVALIDARG;
        *effect = DROPEFFECT_NONE;
        offered_ = DROPEFFECT_NONE;
        if (data == nullptr) return E_INVALIDARG;
        try {
            auto files = FilesOf(*data);
            if (!files) return DV_E_FORMATETC;
            *effect = DROPEFFECT_COPY;
            sink_(std::move(*files));
            return S_OK;
        } catch (const std::bad_alloc&) {
            *effect = DROPEFFECT_NONE;
            return E_OUTOFMEMORY;
        }
    }

private:
    DroppedPathsSink sink_;
    DWORD offered_ = DROPEFFECT_NONE;
};

class PathDropTargetFactory final : public ComObject<PathDropTargetFactory, IClassFactory> {
public:
    explicit PathDropTargetFactory(DroppedPathsSink sink) : sink_(std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        try {
            return MakePathDropTarget(sink_)->QueryInterface(iid, out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    // The server lives for one drop or until its patience ends (see
    // drop_target_server.h), locked or not.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    DroppedPathsSink sink_;
};

}  // namespace

ComPtr<IDropTarget> MakePathDropTarget(DroppedPathsSink sink) { return PathDropTarget::Make(std::move(sink)); }

ComPtr<IClassFactory> MakePathDropTargetFactory(DroppedPathsSink sink) {
    return PathDropTargetFactory::Make(std::move(sink));
}
