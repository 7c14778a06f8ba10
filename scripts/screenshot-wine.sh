#!/usr/bin/env bash
# Shows Z8X33.exe under Wine on a virtual display with a few files dropped
# onto it, runs them until only two that cannot be done are left (a folder, a
# file that is not there), points at the first so its tooltip shows, and saves
# the window as docs/screenshot-windows.png.
# Usage: scripts/screenshot-wine.sh [mingw build folder, default build/mingw] [OUT.png]
# The window speaks Korean unless LANGUAGE says otherwise (LANGUAGE=en: English).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Runs on the virtual display: the window, the drop, the picture.
if [ "${1:-}" = "--on-display" ]; then
  exe=$2 drop=$3 folder=$4 shot=$5 poke=$6
  wine "$exe" &
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Z8X33$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not open" >&2; exit 1; }
  mapfile -t files < <(find "$folder" -mindepth 1 -maxdepth 1 | sort)
  paths=("$(winepath -w "$folder/Downloads-없는 파일.zip")")
  for f in "${files[@]}"; do paths+=("$(winepath -w "$f")"); done
  wine "$drop" Z8X33 "${paths[@]}"
  sleep 1  # the list repaints from a posted message
  wine "$poke" click Z8X33 1001  # 시작
  sleep 12  # each pass tries the two failing entries (a second each) before one file is done
  read -r x y < <(wine "$poke" row Z8X33 1000 0 | tr -d '\r')
  xdotool mousemove "$((x - 5))" "$y"
  sleep 0.3
  xdotool mousemove "$x" "$y"
  sleep 2  # the tooltip comes after a pause
  import -window root "$shot.screen.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$shot.screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
  exit 0
fi

build=${1:-build/mingw}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target Z8X33 drop_onto poke_window

work=$(mktemp -d /tmp/z8x-shot.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh "$work/prefix"
# No window manager runs on the virtual display: Wine then draws the frame and
# the caption itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

# Korean names, as a user of the program would drop them.
folder="$WINEPREFIX/drive_c/자료"
mkdir -p "$folder"
for name in "가족 사진.jpg" "보고서 최종본.pdf" "설계 도면.dwg" "여행 일정표.xlsx" "회의록 2024.docx.z8x"; do
  head -c 4096 /dev/urandom > "$folder/$name"
done
mkdir -p "$folder/Album"  # a folder dropped by mistake

# Wine turns arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8
# Wine's user reads English in the C locale: the window's own Korean is asked for.
export LANGUAGE=${LANGUAGE:-ko}
out=${2:-docs/screenshot-windows.png}
xvfb-run -a -s '-screen 0 1280x800x24' "$0" --on-display \
  "$build/src/ui/win32/Z8X33.exe" "$build/tests/tools/drop_onto.exe" "$folder" "$work/window.png" \
  "$build/tests/tools/poke_window.exe"
cp "$work/window.png" "$out"
echo "saved $out"
