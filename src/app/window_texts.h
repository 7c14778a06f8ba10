#pragma once
// The Korean texts the windows show, written once for both toolkits (UTF-8;
// TextFromUtf8 gives them in the platform's form). The Windows dialog template
// (res/z8x33.rc) carries the template's texts as resource data; the Qt window
// builds its template from these. The labels' first texts are the shared
// controls' own (controls/shared_controls.h). Each is also the key of its
// translations (po/*.po; every literal here is extracted, docs/TRANSLATING.md):
// show them through Tr().

// Dialog template 102.
inline constexpr const char* kCloseButtonUtf8 = "닫기";  // Close
inline constexpr const char* kStartButtonUtf8 = "시작";  // Start
// Drag and drop files, then start; the files are made in the same folder.
inline constexpr const char* kDropHintUtf8 = "파일을 드래그 앤 드롭하시고 시작하세요. 같은 폴더에 파일이 만들어집니다.";
// Files with the extension are restored automatically; files without it are scrambled.
inline constexpr const char* kNameRuleUtf8 =
    "확장자가 Z8X인 파일은 자동으로 복원되고 확장자가 Z8X가 아닌파일은 변조됩니다";
// Because the whole file is altered, not only its beginning and end, it takes more time.
inline constexpr const char* kWholeFileNoteUtf8 =
    "Z8X는 파일의 앞뒤만 변조하는 방식이 아니기 때문에 더 많은 시간을 필요로합니다";

// What a screen reader names the controls that show no text of their own.
inline constexpr const char* kListAccessibleNameUtf8 = "파일 목록";   // file list
inline constexpr const char* kProgressAccessibleNameUtf8 = "진행률";  // progress

// The list's context menu.
inline constexpr const char* kAddFilesUtf8 = "파일 추가…";          // add files...
inline constexpr const char* kAddFolderUtf8 = "폴더 추가…";         // add a folder...
inline constexpr const char* kRemoveEntryUtf8 = "목록에서 제거";    // remove from the list
inline constexpr const char* kClearListUtf8 = "목록 비우기";        // clear the list
inline constexpr const char* kOpenLocationUtf8 = "파일 위치 열기";  // open the file's location

// The titles of the system's choosers those two open.
inline constexpr const char* kChooseFilesUtf8 = "추가할 파일 선택";   // choose files to add
inline constexpr const char* kChooseFolderUtf8 = "추가할 폴더 선택";  // choose a folder to add
