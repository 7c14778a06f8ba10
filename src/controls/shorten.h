#pragma once
// Long paths drawn in a narrow control: the middle of the folder part gives way
// first ("/home/…/보고서.docx파일 진행중"), so the file's name and whatever
// follows it stay readable. Only drawing uses this; the controls keep the
// full text.

#include <functional>

#include "text/text.h"

// True when the text fits the space it is to be drawn in.
using FitsWidth = std::function<bool(const Text&)>;

// `text` itself when it fits; otherwise the longest middle-shortened form that
// fits. Folder characters go before any of the name's; cuts never split a
// character.
Text ShortenPath(const Text& text, const FitsWidth& fits);
