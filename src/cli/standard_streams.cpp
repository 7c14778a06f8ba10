#include "standard_streams.h"

#include "platform/terminal.h"

std::error_code StandardInput::Read(std::span<std::byte> buffer, std::size_t& got) {
    return z8x::platform::ReadStandardInput(buffer, got);
}

std::error_code StandardOutput::Write(std::span<const std::byte> data) {
    return z8x::platform::WriteStandardOutput(data);
}

namespace {

std::optional<z8x::platform::FileId> RegularFileBehind(z8x::platform::StdStream stream) {
    z8x::platform::FileId id;
    bool regular = false;
    if (z8x::platform::IdentifyStandardStream(stream, id, regular) || !regular) return std::nullopt;
    return id;
}

}  // namespace

std::optional<z8x::platform::FileId> StandardInput::RegularFile() const {
    return RegularFileBehind(z8x::platform::StdStream::Input);
}

std::optional<z8x::platform::FileId> StandardOutput::RegularFile() const {
    return RegularFileBehind(z8x::platform::StdStream::Output);
}

bool StandardOutput::IdentityKnown() const {
    z8x::platform::FileId id;
    bool regular = false;
    return !z8x::platform::IdentifyStandardStream(z8x::platform::StdStream::Output, id, regular);
}

std::error_code StandardOutput::MakeDurable() { return z8x::platform::SyncStandardOutput(); }

StandardErrorBuffer::int_type StandardErrorBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') sync();
    return c;
}

std::streamsize StandardErrorBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.find('\n') != std::string::npos) sync();
    return count;
}

// Nothing can be said about a standard error that fails: it is where we would say it.
int StandardErrorBuffer::sync() {
    if (!pending_.empty()) (void)z8x::platform::WriteStandardError(pending_);
    pending_.clear();
    return 0;
}
