#pragma once
// Puts the shared controls and the run state back as the program starts with
// them, so window tests do not see what an earlier test left.

#include <gtest/gtest.h>

#include <chrono>

#include "batch/worker.h"
#include "batch/written_files.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"

namespace testing_support {

inline void ResetSharedState() {
    g_listFiles.ResetContent();
    g_progressFile.SetRange(0, 100);
    g_progressFile.SetPos(0);
    g_staticStatus.SetWindowText(TextFromUtf8(Tr(kStatusInitialUtf8)));
    g_staticElapsed.SetWindowText(TextFromUtf8(Tr(kElapsedInitialUtf8)));
    g_bRunning = 0;
    g_nElapsedSeconds = 0;
    ForgetWritten();
}

// A suite whose cases may start the worker: none runs when a case begins, and
// none is left, nor any state, when it ends.
class WorkerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JoinWorker(std::chrono::seconds(10)));
        ResetSharedState();
    }
    void TearDown() override {
        StopWorker();
        EXPECT_TRUE(JoinWorker(std::chrono::seconds(10)));
        ResetSharedState();
    }
};

}  // namespace testing_support
