#pragma once
// Another program run by a test, to be ended the hard way: SIGKILL on POSIX,
// TerminateProcess on Windows. Killed and waited for by the destructor.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A program built beside the tests, in their build tree's tools folder.
std::filesystem::path TestToolPath(const std::string& name);

class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    bool Running();
    // Ends it at once, giving it no chance to clean up, and waits for it.
    void Kill();
    // Waits for it to end; its exit status, or -1 when it did not exit by itself.
    int Wait();
#ifndef _WIN32
    int Pid() const { return pid_; }
#endif

private:
#ifdef _WIN32
    void* process_ = nullptr;
#else
    int pid_ = -1;
    int status_ = -1;
#endif
    bool ended_ = false;
};

}  // namespace testing_support
