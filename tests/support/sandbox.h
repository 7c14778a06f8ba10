#pragma once
// A fresh folder per test, removed with everything in it when the test ends.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class Sandbox {
public:
    Sandbox();
    // Under `base` rather than the temporary folder: to test another file system.
    explicit Sandbox(const std::filesystem::path& base);
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

using Bytes = std::vector<std::uint8_t>;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadFile(const std::filesystem::path& path);
// Deterministic, not constant: every offset has a byte that depends on it.
Bytes PatternBytes(std::size_t size, std::uint32_t seed = 1);
// A large file that costs little disk: `head` at its start, the first bytes
// of `head` again at every later multiple of `every`, holes between. Each
// such stretch holds data, so the window's pass pauses after each of them and
// a file of many stretches stays in hand for a while.
void WriteStampedSparseFile(const std::filesystem::path& path, std::uint64_t size, std::uint64_t every,
                            const Bytes& head);
// The file names in `folder`, sorted: shows stray temporary files.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

}  // namespace testing_support
