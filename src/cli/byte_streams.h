#pragma once
// Where the command line's standard input comes from and its standard output
// goes: the process's own streams, or a test's.

#include <cstddef>
#include <span>
#include <system_error>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills `buffer` unless the input ends first; `got` tells how much arrived.
    virtual std::error_code Read(std::span<std::byte> buffer, std::size_t& got) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `data` or fails.
    virtual std::error_code Write(std::span<const std::byte> data) = 0;
};
