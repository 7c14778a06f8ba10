#include "batch/worker.h"

#include <gtest/gtest.h>

#include <thread>

#include "batch/scramble_file.h"
#include "controls/shared_controls.h"
#include "support/sandbox.h"

namespace {

using namespace std::chrono_literals;

// Close asks the worker to stop wherever it is; in a retry pause the stop
// races the pause's own wait. Every one of these stops must end the run.
TEST(WorkerStop, EveryStopDuringARetryPauseEndsTheRun) {
    testing_support::Sandbox box;
    const auto missing = box / L"없는 파일.txt";
    ASSERT_TRUE(JoinWorker(10s));
    g_listFiles.ResetContent();
    g_listFiles.AddString(missing.native());
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        g_staticStatus.SetWindowText({});
        StartWorker(g_listFiles.Queue(), WorkerSettings{1h});
        while (g_staticStatus.GetWindowText() != StatusText(missing)) std::this_thread::yield();
        // Spread the stops over the start of the pause.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (i % 10)));
        StopWorker();
        ASSERT_TRUE(JoinWorker(10s));
    }
    EXPECT_EQ(g_listFiles.GetCount(), 1);
    g_listFiles.ResetContent();
}

}  // namespace
