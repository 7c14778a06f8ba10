#include "ui/win32/elapsed_text.h"

#include <string>

Text ElapsedText(int seconds) {
    return TextFromUtf8("진행시간 : ") + std::to_wstring(seconds) + TextFromUtf8("초");
}
