#pragma once
// A FUSE file system of a script in tools/ or codec/ (passthrough_fs.py and
// what derives from it): ROOT seen at a mount point, for as long as the object
// lives. FUSE has no unnamed files.

#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/os_helpers.h"
#include "support/wait_until.h"

namespace testing_support {

// Why no FUSE file system can be mounted here, for a test to skip with; empty
// when one can.
inline std::string WhyNoFuseMount() {
    if (!RunningAsRoot()) return "mounting a FUSE file system here takes root";
    if (!std::filesystem::exists("/dev/fuse")) return "no /dev/fuse here";
    if (std::system("/usr/bin/python3 -c 'import fusepy' 2>/dev/null") != 0) {
        return "python3-fusepy is missing (scripts/install-deps.sh installs it)";
    }
    return {};
}

class PassthroughMount {
public:
    PassthroughMount(const std::filesystem::path& script, const std::filesystem::path& root,
                     const std::filesystem::path& at, const std::vector<std::string>& more = {})
        : at_(at), server_("/usr/bin/python3", Arguments(script, root, at, more)) {
        mounted_ = server_.Started() && WaitUntil([&] { return IsMountPoint() || !server_.Running(); }) &&
                   IsMountPoint();
    }
    ~PassthroughMount() {
        ::umount2(at_.c_str(), MNT_DETACH);
        server_.Wait();
    }
    PassthroughMount(const PassthroughMount&) = delete;
    PassthroughMount& operator=(const PassthroughMount&) = delete;
    bool mounted() const { return mounted_; }

private:
    static std::vector<std::filesystem::path> Arguments(const std::filesystem::path& script,
                                                        const std::filesystem::path& root,
                                                        const std::filesystem::path& at,
                                                        const std::vector<std::string>& more) {
        std::vector<std::filesystem::path> arguments{script, root, at};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    bool IsMountPoint() const {
        struct stat here {
        }, parent{};
        return ::stat(at_.c_str(), &here) == 0 && ::stat(at_.parent_path().c_str(), &parent) == 0 &&
               here.st_dev != parent.st_dev;
    }
    std::filesystem::path at_;
    ChildProcess server_;
    bool mounted_ = false;
};

}  // namespace testing_support
