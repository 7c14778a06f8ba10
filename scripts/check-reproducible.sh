#!/usr/bin/env bash
# Builds the packages twice from the last commit (a clone of it, so edits
# made meanwhile do not count), in two folders of different names (so a build
# path that leaks in shows), the second under another umask (002), time zone
# and locale, and compares them byte for byte: the Debian binary packages,
# their debug symbols and the source package, and the Windows zip and
# installer. Takes four package builds' time, which is why the test command
# leaves it to this script.
#   bash scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/z8x-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone -q "$(pwd)" "$work/source"
echo "commit $(git -C "$work/source" log -1 --format='%h %s')"
# The second build as a user with other habits would run it.
in_run() {
  if [ "$1" = first ]; then
    shift
    (umask 022; TZ=UTC LC_ALL=C.UTF-8 "$@")
  else
    shift
    (umask 002; TZ=Asia/Seoul LC_ALL=ko_KR.UTF-8 LANGUAGE=ko "$@")
  fi
}
# The Windows packages' dates come from the same commit as the Debian ones.
SOURCE_DATE_EPOCH=$(git -C "$work/source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
for run in first second-build; do
  echo "build $run"
  in_run "$run" bash "$work/source/scripts/build-deb.sh" "$work/$run" >/dev/null
  in_run "$run" cmake -S "$work/source" -B "$work/$run-mingw" \
    -DCMAKE_TOOLCHAIN_FILE="$work/source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DZ8X_BUILD_BENCH=OFF >/dev/null
  in_run "$run" cmake --build "$work/$run-mingw" -j"$(nproc)" --target windows_packages >/dev/null
  cp "$work/$run-mingw"/packages/*.zip "$work/$run-mingw"/packages/*.exe "$work/$run/"
done

compared=0 differ=0
for file in "$work"/first/*.deb "$work"/first/*.dsc "$work"/first/*.tar.xz "$work"/first/*.zip "$work"/first/*.exe; do
  name=$(basename "$file")
  compared=$((compared + 1))
  if cmp -s "$file" "$work/second-build/$name"; then
    echo "identical: $name  $(sha256sum < "$file" | cut -c1-16)"
  else
    echo "DIFFERENT: $name"
    differ=$((differ + 1))
    if command -v diffoscope >/dev/null; then diffoscope "$file" "$work/second-build/$name" | head -n 80; fi
  fi
done
[ "$compared" -ge 6 ] || { echo "only $compared files were built to compare" >&2; exit 1; }
if [ "$differ" -ne 0 ]; then
  echo "$differ of $compared files differ between two builds of the same files" >&2
  exit 1
fi
echo "Reproducible: $compared files identical in two builds."
