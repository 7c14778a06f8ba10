#pragma once
// The Korean texts the windows show beyond their template's own, written once
// for both toolkits (UTF-8; TextFromUtf8 gives them in the platform's form).

// What a screen reader names the controls that show no text of their own.
inline constexpr const char* kListAccessibleNameUtf8 = "파일 목록";    // file list
inline constexpr const char* kProgressAccessibleNameUtf8 = "진행률";   // progress

// The list's context menu.
inline constexpr const char* kRemoveEntryUtf8 = "목록에서 제거";    // remove from the list
inline constexpr const char* kClearListUtf8 = "목록 비우기";        // clear the list
inline constexpr const char* kOpenLocationUtf8 = "파일 위치 열기";  // open the file's location
