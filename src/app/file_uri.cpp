#include "app/file_uri.h"

#include <algorithm>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A path's bytes as the URI carries them; a stray '%' stays as it is.
std::optional<std::string> PercentDecoded(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 &&
            HexValue(encoded[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2])));
            i += 2;
        } else {
            bytes.push_back(encoded[i]);
        }
    }
    if (bytes.find('\0') != std::string::npos) return std::nullopt;
    return bytes;
}

#ifdef _WIN32
// "/C:/a/b" -> "C:\a\b"; "//server/share/x" (a host other than this one is
// refused before) does not come here.
Text NativeOf(const std::string& bytes) {
    std::string_view path = bytes;
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.remove_prefix(1);
    Text native = TextFromUtf8(path);
    std::replace(native.begin(), native.end(), L'/', L'\\');
    return native;
}
#else
Text NativeOf(const std::string& bytes) { return bytes; }
#endif

}  // namespace

std::optional<Text> PathOfFileUri(std::string_view uri, std::string_view thisHost) {
    if (uri.size() < 5 || !SameAscii(uri.substr(0, 5), "file:")) return std::nullopt;
    std::string_view rest = uri.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !SameAscii(host, "localhost") && !SameAscii(host, thisHost)) return std::nullopt;
        if (slash == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with("/")) return std::nullopt;
    const auto bytes = PercentDecoded(rest);
    if (!bytes) return std::nullopt;
    return NativeOf(*bytes);
}

std::string FileUriOf(const Text& path) {
#ifdef _WIN32
    // "C:\a" -> "/C:/a"
    std::string bytes;
    if (path.empty() || (path.front() != L'\\' && path.front() != L'/')) bytes.push_back('/');
    for (std::size_t i = 0; i < path.size(); ++i) {
        char32_t code = static_cast<char16_t>(path[i]);
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(path[++i]) - 0xDC00);
        }
        AppendUtf8(bytes, code == L'\\' ? U'/' : code);
    }
#else
    const std::string& bytes = path;
#endif
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte) || byte == '/') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[byte >> 4]);
            uri.push_back(kHex[byte & 0xF]);
        }
    }
    return uri;
}
