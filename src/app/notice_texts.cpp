#include "app/notice_texts.h"

#include <string>

#include "i18n/translate.h"

Text FindingFilesText(int found) {
    return TextFromUtf8(TrFormat("파일 찾는 중: %d개", {std::to_string(found)}));
}

Text RunFinishedText(int files, int seconds) {
    return TextFromUtf8(TrFormat("변환을 마쳤습니다: %d개 파일, %d초", {std::to_string(files), std::to_string(seconds)}));
}
