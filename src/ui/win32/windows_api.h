#pragma once
// The Win32 headers as this front-end uses them. Every file here includes
// these through this header rather than <windows.h> itself.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

// The headers map these names to their A/W forms as macros, which would also
// rename the shared controls' members of the same names. We call the W forms
// by name.
#undef GetWindowText
#undef SetWindowText
