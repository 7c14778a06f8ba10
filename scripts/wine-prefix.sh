#!/usr/bin/env bash
# Prepares a throw-away Wine prefix for tests and screenshots: headless, with
# a Korean font standing in for the dialog font so Korean texts render, and
# without winemenubuilder, which would copy the shortcuts and file types an
# installer makes into the real desktop menu of whoever runs the tests.
# Usage: source scripts/wine-prefix.sh [folder]; exports WINEPREFIX and WINEDEBUG.
export WINEDEBUG=-all
export WINEPREFIX="${1:-${WINEPREFIX_FOR_TESTS:-$(mktemp -d /tmp/z8x-wine.XXXXXX)}}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
  for font in "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "$font" /d NanumGothic /f >/dev/null 2>&1 || true
  done
  # Without a window manager Wine waits on every managed window it destroys.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
fi
