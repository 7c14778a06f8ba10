#pragma once
// The texts a user reads, in their language. Each text's source is its key:
// Korean for the windows, English for the command line. The catalogs are the
// gettext files po/<language>.po, compiled into the programs; where the user's
// language has no catalog, or its catalog no entry, the source text is shown.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// `source` in the user's language. TrFormat for texts with %s/%d arguments: the
// extractor marks them c-format, so msgfmt checks that translations keep them.
// TrNoop marks a text that is looked up later, where it is shown.
const char* Tr(const char* source);
inline const char* TrFormat(const char* source) { return Tr(source); }
// The translated format with its arguments in place (Substitute below).
std::string TrFormat(const char* source, std::initializer_list<std::string> args);
constexpr const char* TrNoop(const char* source) { return source; }

// A text that counts something, as gettext's ngettext: the form of the user's
// language that goes with `n` ("1 file", "2 files"); without a translation,
// `singular` for 1 and `plural` for any other number. Korean sources have one
// form for every number, so both are the same text there.
const char* TrPlural(const char* singular, const char* plural, unsigned long n);
std::string TrPluralFormat(const char* singular, const char* plural, unsigned long n,
                           std::initializer_list<std::string> args);

namespace z8x::i18n {

// Tr reads the catalog of the first of `languages` that has one, trying "ko_KR"
// and then "ko"; "C" (or no language at all) means the source texts. Languages
// none of whose catalogs the programs carry read English: the window's Korean
// sources would serve a German or French desktop worse. Without a call, the
// user's languages (platform/ui_languages.h) choose.
void UseLanguages(const std::vector<std::string>& languages);

// The language of the catalog in use; empty for the source texts.
std::string LanguageInUse();

// The languages the programs carry a catalog for.
std::vector<std::string> CatalogLanguages();

}  // namespace z8x::i18n

// `format` with each %s or %d replaced by the next argument (%1$s by the first),
// and %% by %; the texts' arguments are made strings before they come here.
template <class String>
String Substitute(const String& format, std::initializer_list<String> args) {
    using Char = typename String::value_type;
    String out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != Char('%') || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        std::size_t at = i + 1;
        std::size_t index = next;
        std::size_t position = 0;
        while (at < format.size() && format[at] >= Char('0') && format[at] <= Char('9')) {
            position = position * 10 + static_cast<std::size_t>(format[at++] - Char('0'));
        }
        if (position > 0 && at < format.size() && format[at] == Char('$')) {
            index = position - 1;
            ++at;
        } else {
            at = i + 1;
        }
        if (at < format.size() && (format[at] == Char('s') || format[at] == Char('d'))) {
            if (index < args.size()) out += *(args.begin() + index);
            next = index + 1;
            i = at;
        } else if (format[at] == Char('%')) {
            out += Char('%');
            i = at;
        } else {
            out += format[i];
        }
    }
    return out;
}
