#pragma once
// Where the command line's standard input comes from and its standard output
// goes: the process's own streams, or a test's.

#include <cstddef>
#include <optional>
#include <span>
#include <system_error>

#include "platform/file.h"

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills `buffer` unless the input ends first; `got` tells how much arrived.
    virtual std::error_code Read(std::span<std::byte> buffer, std::size_t& got) = 0;
    // The regular file behind the stream, if it is one.
    virtual std::optional<z8x::platform::FileId> RegularFile() const { return std::nullopt; }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `data` or fails.
    virtual std::error_code Write(std::span<const std::byte> data) = 0;
    // The regular file behind the stream, if it is one: an input that is this
    // same file would grow with every byte written.
    virtual std::optional<z8x::platform::FileId> RegularFile() const { return std::nullopt; }
    // False when the system would not say what the stream is: then any input
    // may be the output.
    virtual bool IdentityKnown() const { return true; }
    // What was written is on disk, where the stream is a file.
    virtual std::error_code MakeDurable() { return {}; }
};
