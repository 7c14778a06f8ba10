#include "app/notice_texts.h"

#include <string>

#include "app/window_texts.h"

Text FindingFilesText(int found) {
    return TextFromUtf8(std::string(kFindingFilesPrefixUtf8) + std::to_string(found) + kFindingFilesSuffixUtf8);
}

Text RunFinishedText(int files, int seconds) {
    return TextFromUtf8(std::string(kRunFinishedPrefixUtf8) + std::to_string(files) + kRunFinishedFilesUtf8 +
                        std::to_string(seconds) + kRunFinishedSecondsUtf8);
}
