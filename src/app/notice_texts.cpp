#include "app/notice_texts.h"

#include <string>

#include "i18n/translate.h"

Text FindingFilesText(int found) { return TextFromUtf8(TrFormat("파일 찾는 중: %d개", {std::to_string(found)})); }

Text RunFinishedText(int files, int seconds) {
    // Korean counts alike for every number; a catalog gives its language's forms.
    return TextFromUtf8(TrPluralFormat("변환을 마쳤습니다: %d개 파일, %d초", "변환을 마쳤습니다: %d개 파일, %d초",
                                       static_cast<unsigned long>(files < 0 ? 0 : files),
                                       {std::to_string(files), std::to_string(seconds)}));
}

Text HandlerFailedText(bool outOfMemory) {
    return TextFromUtf8(outOfMemory ? Tr("메모리가 부족합니다") : Tr("예기치 않은 오류가 발생했습니다"));
}
