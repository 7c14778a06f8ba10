#include "support/os_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

namespace testing_support {

PassHold::PassHold(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    handle_ = fd;
    held_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

PassHold::~PassHold() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool RunningAsRoot() { return ::geteuid() == 0; }

bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool WriterCame(int reader) {
    pollfd look{reader, POLLIN, 0};
    return ::poll(&look, 1, 0) != 0 && look.revents != 0;
}

int RerunCurrentTestUnprivileged() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    // The build folder may sit where the unprivileged user cannot reach (under
    // /root, say): run a copy of this binary from a folder it can.
    char folderTemplate[] = "/tmp/z8x-unprivileged-XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) return -1;
    const std::filesystem::path folder(folderTemplate);
    const auto copy = folder / "test-binary";
    std::error_code ec;
    std::filesystem::copy_file("/proc/self/exe", copy, ec);
    int result = -1;
    if (!ec && ::chmod(folder.c_str(), 0755) == 0 && ::chmod(copy.c_str(), 0755) == 0) {
        const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups '" + copy.string() +
                                    "' --gtest_filter='" + filter + "'";
        const int status = std::system(command.c_str());
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove_all(folder, ec);
    return result;
}

int RunWithFileSizeLimit(std::uint64_t limit, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunWithOpenFileLimit(std::uint64_t limit, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (::setrlimit(RLIMIT_NOFILE, &rl) != 0) ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t PermissionBits(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFFFFFu;
}

std::uint64_t AllocatedBytes(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_blocks) * 512 : ~std::uint64_t{0};
}

OnOneProcessor::OnOneProcessor() {
    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(static_cast<std::size_t>(cpu), &all)) before_.push_back(cpu);
    }
    if (before_.empty()) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<std::size_t>(before_.front()), &one);
    pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
}

OnOneProcessor::~OnOneProcessor() {
    if (!pinned_) return;
    cpu_set_t all;
    CPU_ZERO(&all);
    for (const int cpu : before_) CPU_SET(static_cast<std::size_t>(cpu), &all);
    ::sched_setaffinity(0, sizeof all, &all);
}

}  // namespace testing_support
