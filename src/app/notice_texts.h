#pragma once
// The texts the window composes from counts, in the user's language.

#include "text/text.h"

// The status line while folders are walked: "파일 찾는 중: N개".
Text FindingFilesText(int found);
// The desktop notification at a run's end: "변환을 마쳤습니다: N개 파일, M초".
Text RunFinishedText(int files, int seconds);
// The status line when one of the window's own handlers failed.
Text HandlerFailedText(bool outOfMemory);
