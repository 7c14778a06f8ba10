#pragma once
// How a pass names the file it writes, and how a scrambled file is told apart.
// Names count characters: well-formed UTF-8 sequences on POSIX, surrogate pairs
// on Windows, and every unit outside one (names need not be valid text) as a
// character of its own.

#include <filesystem>

// The source path followed by ".z8x".
std::filesystem::path ScrambledName(const std::filesystem::path& path);

// The path without its last four characters, whatever they are. A path of four
// characters or fewer gives an empty path, which no pass can open.
std::filesystem::path RestoredName(const std::filesystem::path& path);

// 1 when the last three characters are "z8x" in any letter case, else 0. The
// character before them is not looked at: "notes_z8x" counts.
int HasScrambledExtension(const std::filesystem::path& path);
