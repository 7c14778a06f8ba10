#pragma once
// How wide UTF-8 text is on a terminal, and shortening it to fit.

#include <cstddef>
#include <string>
#include <string_view>

// Columns `text` takes: East Asian wide characters take two, others one.
std::size_t DisplayWidth(std::string_view text);

// `text` in at most `columns` columns: when it is wider, its middle gives way to
// "...", keeping more of the end, where a name's extension is.
std::string FitMiddle(std::string_view text, std::size_t columns);

// `text` cut at its end to at most `columns` columns.
std::string FitEnd(std::string_view text, std::size_t columns);
