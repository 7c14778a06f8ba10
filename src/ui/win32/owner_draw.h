#pragma once
// How the dialog draws the two controls it owns: the queue's rows (a warning
// mark before an entry whose file failed) and the status label, each with a
// long path shortened in the middle (controls/shorten.h). The controls keep
// the full text. UI thread only.

#include <string>

#include "ui/win32/windows_api.h"

#include "controls/list_box.h"

// `text` as it fits in `width` pixels with the font selected into `dc`.
std::wstring ShortenToWidth(HDC dc, const std::wstring& text, int width);

// Rows of `list` as tall as its font's lines, with room for the warning mark.
void FitRowsToFont(HWND list);

// One row of the queue; `entry` is what the row shows (null for none).
void DrawListRow(const DRAWITEMSTRUCT& item, const CListBox::Entry* entry);

// The status label: its window text, shortened, vertically centred.
void DrawStatusLabel(const DRAWITEMSTRUCT& item);

// The status label's text as it is drawn at its present width.
std::wstring ShownStatusText(HWND label);
