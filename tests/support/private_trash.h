#pragma once
// Tests replace files, and the window puts what it replaces in the desktop's
// trash: each test process gets a data folder of its own (XDG_DATA_HOME), so
// nothing lands in the trash of whoever runs the tests.

#include <filesystem>

namespace testing_support {

// Where this process's trash keeps the files it was given.
std::filesystem::path TrashedFilesFolder();

}  // namespace testing_support
