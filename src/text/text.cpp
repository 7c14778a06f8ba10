#include "controls/text.h"

Text TextFromUtf8(std::string_view utf8) {
    if constexpr (sizeof(Text::value_type) == 1) {
        return Text(utf8.begin(), utf8.end());
    } else {
        // UTF-8 to UTF-16. Our literals are well formed; anything else becomes U+FFFD.
        Text out;
        out.reserve(utf8.size());
        for (std::size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
            char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
            bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
            for (int k = 1; ok && k <= extra; ++k) {
                const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
                ok = (next & 0xC0) == 0x80;
                cp = (cp << 6) | (next & 0x3F);
            }
            if (!ok) {
                out.push_back(static_cast<Text::value_type>(0xFFFD));
                ++i;
                continue;
            }
            i += static_cast<std::size_t>(extra) + 1;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out.push_back(static_cast<Text::value_type>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<Text::value_type>(0xDC00 + (cp & 0x3FF)));
            } else {
                out.push_back(static_cast<Text::value_type>(cp));
            }
        }
        return out;
    }
}
