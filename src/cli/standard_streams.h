#pragma once
// The process's standard streams, unbuffered by us: each write reaches the
// system at once, so that a failure names its reason and nothing waits for a flush.

#include <streambuf>
#include <string>

#include "byte_streams.h"

class StandardInput final : public ByteSource {
public:
    std::error_code Read(std::span<std::byte> buffer, std::size_t& got) override;
    std::optional<z8x::platform::FileId> RegularFile() const override;
};

class StandardOutput final : public ByteSink {
public:
    std::error_code Write(std::span<const std::byte> data) override;
    std::optional<z8x::platform::FileId> RegularFile() const override;
    bool IdentityKnown() const override;
    std::error_code MakeDurable() override;
};

// Messages for standard error, gathered until a flush or a newline so that
// each goes out whole.
class StandardErrorBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::string pending_;
};
