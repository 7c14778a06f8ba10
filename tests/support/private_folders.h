#pragma once
// Each test process gets the per-user folders of a desktop session to itself,
// so that tests neither reach into the session of whoever runs them nor into
// each other's: a data folder (XDG_DATA_HOME), where the window's trash
// goes, and a runtime folder (XDG_RUNTIME_DIR), where a running Z8X33 waits
// for later starts. Programs a test starts inherit them.

#include <filesystem>

namespace testing_support {

// Where this process's trash keeps the files it was given.
std::filesystem::path TrashedFilesFolder();

}  // namespace testing_support
