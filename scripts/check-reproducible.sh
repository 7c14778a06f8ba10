#!/usr/bin/env bash
# Builds the Debian packages twice from the last commit (a clone of it, so
# edits made meanwhile do not count), in two folders of different names (so a
# build path that leaks in shows), and compares them byte for byte: the binary
# packages, their debug symbols and the source package. Takes two package
# builds' time, which is why the test command leaves it to this script.
#   bash scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/z8x-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone -q "$(pwd)" "$work/source"
echo "commit $(git -C "$work/source" log -1 --format='%h %s')"
for run in first second-build; do
  echo "build $run"
  bash "$work/source/scripts/build-deb.sh" "$work/$run" >/dev/null
done

compared=0 differ=0
for file in "$work"/first/*.deb "$work"/first/*.dsc "$work"/first/*.tar.xz; do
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
[ "$compared" -ge 4 ] || { echo "only $compared files were built to compare" >&2; exit 1; }
if [ "$differ" -ne 0 ]; then
  echo "$differ of $compared files differ between two builds of the same files" >&2
  exit 1
fi
echo "Reproducible: $compared files identical in two builds."
