#pragma once
// A file of the run, with the name its messages give it.

#include <filesystem>
#include <string>

struct Target {
    std::string display;
    std::filesystem::path path;
};
