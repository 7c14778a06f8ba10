#pragma once
// A main dialog opened modeless over freshly reset shared state, and the
// helpers its tests share: drops as the shell makes them, Start, the controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "batch/worker.h"
#include "drop_block.h"
#include "message_pump.h"
#include "support/sandbox.h"
#include "support/shared_state.h"
#include "ui/win32/z8x33dlg.h"

namespace win32_testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JoinWorker(10s));
        testing_support::ResetSharedState();
        OpenDialog();
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(10s));
        dlg_.reset();
        PumpPending(nullptr);
        testing_support::ResetSharedState();
    }

    // `prepare` runs on the dialog before its window opens.
    template <typename Prepare = void (*)(CZ8X33Dlg&)>
    void OpenDialog(Prepare prepare = [](CZ8X33Dlg&) {}) {
        dlg_.reset();
        dlg_ = std::make_unique<CZ8X33Dlg>();
        prepare(*dlg_);
        ASSERT_TRUE(dlg_->Create());
        hwnd_ = dlg_->GetSafeHwnd();
        PumpPending(hwnd_);
    }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

    // As the shell drops: the dialog takes the block and frees it.
    void Drop(const std::vector<fs::path>& paths) {
        std::vector<std::wstring> list;
        for (const auto& path : paths) list.push_back(path.native());
        UniqueGlobal block = MakeDropBlock(list);
        ASSERT_TRUE(block);
        ::SendMessageW(hwnd_, WM_DROPFILES, reinterpret_cast<WPARAM>(block.release()), 0);
        PumpPending(hwnd_);
    }

    void PressStart() { ::SendMessageW(Item(IDC_START), BM_CLICK, 0, 0); }

    testing_support::Sandbox box_;
    std::unique_ptr<CZ8X33Dlg> dlg_;
    HWND hwnd_ = nullptr;
};

}  // namespace win32_testing
