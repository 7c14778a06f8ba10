#include "ui/win32/taskbar_progress.h"

#include "app/taskbar_look.h"
#include "ui/win32/com_object.h"

namespace {

class ShellTaskbar final : public TaskbarSink {
public:
    explicit ShellTaskbar(HWND window) : window_(window) {
        ITaskbarList3* list = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                      reinterpret_cast<void**>(&list)))) {
            return;
        }
        list_.reset(list);
        if (FAILED(list_->HrInit())) list_.reset();
    }
    void SetProgressValue(ULONGLONG done, ULONGLONG total) override {
        if (list_) list_->SetProgressValue(window_, done, total);
    }
    void SetProgressState(TBPFLAG state) override {
        if (list_) list_->SetProgressState(window_, state);
    }

private:
    ComApartment apartment_;  // before the list, so it outlives it
    HWND window_;
    ComPtr<ITaskbarList3> list_;
};

}  // namespace

std::unique_ptr<TaskbarSink> MakeTaskbarList(HWND window) { return std::make_unique<ShellTaskbar>(window); }

TaskbarView::TaskbarView(CRunProgress& run, HWND dialog, std::unique_ptr<TaskbarSink> sink)
    : ControlView(run, dialog, kTaskbarViewId), run_(run), sink_(std::move(sink)) {}

void TaskbarView::Draw() {
    const CRunProgress::State run = run_.Get();
    if (drawn_ && run == shown_) return;
    drawn_ = true;
    shown_ = run;
    const TaskbarLook look = TaskbarLookOf(run);
    if (look.mode == TaskbarLook::Mode::Hidden) {
        sink_->SetProgressState(TBPF_NOPROGRESS);
        return;
    }
    // The value first: setting it also makes a cleared button show progress again.
    sink_->SetProgressValue(static_cast<ULONGLONG>(look.done), static_cast<ULONGLONG>(look.total));
    sink_->SetProgressState(look.mode == TaskbarLook::Mode::Paused ? TBPF_PAUSED : TBPF_NORMAL);
}
