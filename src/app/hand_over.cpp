#include "app/hand_over.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "i18n/translate.h"
#include "text/text.h"

namespace {

constexpr char kTag[4] = {'Z', '8', 'X', '2'};
constexpr std::uint32_t kLastFlag = 1;
constexpr std::uint32_t kStartFlag = 2;
constexpr std::size_t kHeaderBytes = sizeof kTag + 8 + 4 + 4;
constexpr std::size_t kUnitBytes = sizeof(Text::value_type);

template <typename Number>
void Append(std::string& out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

template <typename Number>
Number Read(std::string_view data, std::size_t at) {
    Number value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        value = static_cast<Number>(value | static_cast<Number>(static_cast<unsigned char>(data[at + i])) << (8 * i));
    }
    return value;
}

std::size_t PathBytes(const Text& path) { return 4 + path.size() * kUnitBytes; }

void AppendPath(std::string& out, const Text& path) {
    Append(out, static_cast<std::uint32_t>(path.size()));
    for (const Text::value_type unit : path) {
        Append(out, static_cast<std::make_unsigned_t<Text::value_type>>(unit));
    }
}

std::string FrameHeader(std::uint64_t session, std::uint32_t flags, std::uint32_t count) {
    std::string out(kTag, sizeof kTag);
    Append(out, session);
    Append(out, flags);
    Append(out, count);
    return out;
}

// How far the frame at the start of `data` reaches, from its lengths alone:
// whole (its size), short (the bytes it needs at least) or not a frame.
struct FrameExtent {
    enum class Kind { Whole, Short, Malformed } kind;
    std::size_t bytes = 0;
};

FrameExtent MeasureFrame(std::string_view data) {
    const std::size_t tagBytes = std::min(data.size(), sizeof kTag);
    if (std::memcmp(data.data(), kTag, tagBytes) != 0) return {FrameExtent::Kind::Malformed};
    // Bytes that are not ours are told apart at the tag, a byte at a time.
    if (data.size() < sizeof kTag) return {FrameExtent::Kind::Short, data.size() + 1};
    if (data.size() < kHeaderBytes) return {FrameExtent::Kind::Short, kHeaderBytes};
    const auto flags = Read<std::uint32_t>(data, 12);
    const auto count = Read<std::uint32_t>(data, 16);
    if ((flags & ~(kLastFlag | kStartFlag)) != 0 || count > kMaxFramePaths) return {FrameExtent::Kind::Malformed};
    std::size_t at = kHeaderBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (data.size() - at < 4) return {FrameExtent::Kind::Short, at + 4};
        const auto units = Read<std::uint32_t>(data, at);
        at += 4;
        if (units > kMaxPathUnits || at + units * kUnitBytes > kMaxFrameBytes) return {FrameExtent::Kind::Malformed};
        at += units * kUnitBytes;
        if (data.size() < at) return {FrameExtent::Kind::Short, at};
    }
    return {FrameExtent::Kind::Whole, at};
}

}  // namespace

std::vector<std::string> HandOverFrames(const std::vector<Text>& paths, std::uint64_t session, bool start) {
    std::vector<std::string> frames;
    std::size_t at = 0;
    do {
        std::size_t bytes = kHeaderBytes;
        std::size_t end = at;
        // Each frame takes one path at least: one the receiver refuses fails the
        // hand-over rather than stop it here.
        while (end < paths.size() && end - at < kMaxFramePaths &&
               (end == at || bytes + PathBytes(paths[end]) <= kMaxFrameBytes)) {
            bytes += PathBytes(paths[end]);
            ++end;
        }
        const bool last = end == paths.size();
        const std::uint32_t flags = last ? (start ? kLastFlag | kStartFlag : kLastFlag) : 0u;
        std::string frame = FrameHeader(session, flags, static_cast<std::uint32_t>(end - at));
        frame.reserve(bytes);
        for (; at < end; ++at) AppendPath(frame, paths[at]);
        frames.push_back(std::move(frame));
    } while (at < paths.size());
    return frames;
}

std::optional<DecodedFrame> DecodeHandOverFrame(std::string_view data, std::size_t* wanted) {
    // Measured before anything is built: a socket may bring a frame a few
    // bytes at a time, and each piece asks again.
    const FrameExtent extent = MeasureFrame(data);
    DecodedFrame decoded;
    switch (extent.kind) {
        case FrameExtent::Kind::Malformed: decoded.malformed = true; return decoded;
        case FrameExtent::Kind::Short:
            if (wanted != nullptr) *wanted = extent.bytes;
            return std::nullopt;
        case FrameExtent::Kind::Whole: break;
    }
    decoded.frame.session = Read<std::uint64_t>(data, 4);
    const auto flags = Read<std::uint32_t>(data, 12);
    const auto count = Read<std::uint32_t>(data, 16);
    decoded.frame.last = (flags & kLastFlag) != 0;
    decoded.frame.start = (flags & kStartFlag) != 0;
    std::size_t at = kHeaderBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto units = Read<std::uint32_t>(data, at);
        at += 4;
        Text path(units, Text::value_type{});
        for (std::uint32_t u = 0; u < units; ++u) {
            path[u] = static_cast<Text::value_type>(
                Read<std::make_unsigned_t<Text::value_type>>(data, at + u * kUnitBytes));
        }
        at += units * kUnitBytes;
        decoded.frame.paths.push_back(std::move(path));
    }
    decoded.used = at;
    return decoded;
}

std::optional<HandOverAssembler::HandedOver> HandOverAssembler::Take(HandOverFrame&& frame) {
    if (session_ != frame.session) paths_.clear();
    session_ = frame.session;
    paths_.insert(paths_.end(), std::make_move_iterator(frame.paths.begin()),
                  std::make_move_iterator(frame.paths.end()));
    if (!frame.last) return std::nullopt;
    session_.reset();
    return HandedOver{std::exchange(paths_, {}), frame.start};
}

std::string HandOverFailureMessage(const std::vector<Text>& paths) {
    std::string message = std::string(Tr("Z8X33: the window already open did not take these files:")) + "\n";
    for (const Text& path : paths) message += "  " + Utf8ForMessage(path) + "\n";
    return message;
}
