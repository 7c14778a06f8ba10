/* Resource ids shared by z8x33.rc (windres) and the C++ sources.
   Plain #defines only, so the resource compiler can read this file as-is. */
#ifndef Z8X33_RESOURCE_H
#define Z8X33_RESOURCE_H

#define IDD_Z8X33_DIALOG 102
#define IDR_MAINFRAME 128
/* The .z8x file type's icon (the installer's DefaultIcon "Z8X33.exe,-129"). */
#define IDI_SCRAMBLED_FILE 129

#define IDC_FILE_LIST 1000
#define IDC_START 1001
#define IDC_PROGRESS 1004
#define IDC_STATUS 1005
#define IDC_ELAPSED 1006

#endif /* Z8X33_RESOURCE_H */
