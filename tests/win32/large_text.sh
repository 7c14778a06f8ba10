#!/bin/sh
# Runs the large-text case of the window tests under Wine at 192 DPI on a
# 1280x800 display, and puts the prefix's DPI back whatever happens.
# Usage: large_text.sh WINE TESTS.exe
set -eu
wine=$1
tests=$2
key='HKCU\Control Panel\Desktop'
restore() { "$wine" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true; wineserver -w 2>/dev/null || true; }
trap restore EXIT
"$wine" reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -w 2>/dev/null || true
Z8X_LARGE_TEXT=1 xvfb-run -a -s '-screen 0 1280x800x24' "$wine" "$tests" --gtest_filter='LargeText.*'
