#!/bin/sh
# Files cross between the builds: the Windows build (under Wine) and the Linux
# build scramble a file into the same bytes, and each restores what the other
# scrambled, byte for byte. Sizes reach past the first block, where the key changes.
# Usage: cross_pass.sh LINUX_PASS_TOOL WINE WINDOWS_PASS_TOOL
set -eu
linux_tool=$1
wine=$2
windows_tool=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wine turns arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8

on_linux() { "$linux_tool" "$1" "$2"; }
on_windows() { "$wine" "$windows_tool" "$1" "$(winepath -w "$2")"; }

fail() { echo "FAIL: $*"; exit 1; }

for size in 0 1 4103 50000001; do
  name="자료 $size.bin"
  mkdir "$work/linux" "$work/windows" "$work/to-linux" "$work/to-windows"
  head -c "$size" /dev/urandom > "$work/linux/$name"
  cp "$work/linux/$name" "$work/windows/$name"

  on_linux scramble "$work/linux/$name" || fail "Linux build did not scramble $size bytes"
  on_windows scramble "$work/windows/$name" || fail "Windows build did not scramble $size bytes"
  cmp -s "$work/linux/$name.z8x" "$work/windows/$name.z8x" || fail "the builds scramble $size bytes differently"
  if [ "$size" -gt 4096 ] && cmp -s "$work/linux/$name" "$work/linux/$name.z8x"; then
    fail "$size bytes came out unscrambled"
  fi

  cp "$work/windows/$name.z8x" "$work/to-linux/"
  cp "$work/linux/$name.z8x" "$work/to-windows/"
  on_linux restore "$work/to-linux/$name.z8x" || fail "Linux build did not restore $size bytes"
  on_windows restore "$work/to-windows/$name.z8x" || fail "Windows build did not restore $size bytes"
  cmp -s "$work/linux/$name" "$work/to-linux/$name" || fail "Linux build restored $size bytes wrongly"
  cmp -s "$work/linux/$name" "$work/to-windows/$name" || fail "Windows build restored $size bytes wrongly"

  echo "ok: $size bytes cross both ways"
  rm -rf "$work/linux" "$work/windows" "$work/to-linux" "$work/to-windows"
done
