#pragma once
// What --help and --version print.

#include <string>

std::string HelpText();
std::string VersionText();
