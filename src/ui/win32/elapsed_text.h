#pragma once
// The elapsed-time label's text while a run counts.

#include "ui/controls/text.h"

// "진행시간 : <n>초": elapsed time : n seconds.
Text ElapsedText(int seconds);
