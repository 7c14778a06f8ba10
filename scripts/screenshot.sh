#!/usr/bin/env bash
# Opens the window on a virtual display (Xvfb) with a few files queued, runs
# them until only two that cannot be done are left (a folder, a file another
# program holds), and saves a picture with the first one's tooltip showing:
#   bash scripts/screenshot.sh [OUT.png]   (default docs/screenshot-linux.png)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshot-linux.png}")

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target z8x33_screenshot

demo=$(mktemp -d /tmp/z8x33-demo.XXXXXX)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$demo"' EXIT
mkdir -p "$demo/사진" "$(dirname "$out")"
printf 'quarterly numbers\n' >"$demo/보고서.txt"
printf 'notes\n' >"$demo/meeting-notes.md"
head -c 4096 /dev/zero >"$demo/사진/바다.jpg"
head -c 4096 /dev/zero >"$demo/archive.tar.z8x"
head -c 4096 /dev/zero >"$demo/budget.xlsx"
# Another program holds budget.xlsx for the whole shot.
flock "$demo/budget.xlsx" sleep 60 &
holder=$!

# The files arrive as one drop, in this (unsorted) order; the list sorts them.
xvfb-run -a -s '-screen 0 1280x800x24' \
  "$root/build/release/tests/qt/z8x33_screenshot" "$out" --run \
  "$demo/보고서.txt" "$demo/사진/바다.jpg" "$demo/archive.tar.z8x" "$demo/meeting-notes.md" "$demo/사진" \
  "$demo/budget.xlsx"
