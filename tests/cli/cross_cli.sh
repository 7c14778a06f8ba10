#!/bin/sh
# z8x33-cli.exe under Wine against the Linux z8x33-cli: the same bytes for the
# same files and streams, Korean names kept, each restores what the other
# scrambled, and the same exit statuses and words.
# Usage: cross_cli.sh LINUX_CLI WINE WINDOWS_CLI
set -eu
linux_cli=$1
wine=$2
windows_cli=$3
work=$(mktemp -d)
# shellcheck source=tests/support/one_wine_server.sh
. "$(dirname "$0")/../support/one_wine_server.sh"
trap 'end_wine_server; rm -rf "$work"' EXIT
# Wine turns arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
# In a side's folder, with standard output and error in files beside it.
run_on() {  # side, arguments...
  side=$1; shift
  set +e
  if [ "$side" = windows ]; then
    # Through a pipe: a file the Unix side opened has no identity Windows can
    # read under Wine, and -c refuses an output it cannot tell from its input.
    (cd "$work/windows" && { "$wine" "$windows_cli" "$@" 2>"$work/windows.err"; echo $? >"$work/windows.status"; } |
      cat >"$work/windows.out")
    status=$(cat "$work/windows.status")
    set -e
    return 0
  else
    (cd "$work/linux" && "$linux_cli" "$@" >"$work/linux.out" 2>"$work/linux.err")
  fi
  status=$?
  set -e
}
both() {  # expected status, arguments...: both sides, the same status, output and words
  want=$1; shift
  for side in linux windows; do
    run_on "$side" "$@"
    [ "$status" -eq "$want" ] || fail "$side: $* exited $status, not $want: $(cat "$work/$side.err")"
  done
  cmp -s "$work/linux.out" "$work/windows.out" || fail "$*: standard output differs"
  cmp -s "$work/linux.err" "$work/windows.err" ||
    fail "$*: Windows says '$(cat "$work/windows.err")', Linux '$(cat "$work/linux.err")'"
}
same_file() {  # name: the file each side left under that name
  cmp -s "$work/linux/$1" "$work/windows/$1" || fail "$1 differs between the builds"
}

for size in 0 4103 50000001; do
  name="자료 $size.bin"
  mkdir "$work/linux" "$work/windows"
  head -c "$size" /dev/urandom > "$work/linux/$name"
  cp "$work/linux/$name" "$work/windows/$name"
  cp "$work/linux/$name" "$work/original"

  both 0 "$name"
  same_file "$name.z8x"
  # Standard output: a file twice is one stream; it restores through standard input.
  both 0 -sc "$name" "$name"
  cp "$work/linux.out" "$work/stream"
  set +e
  (cd "$work/windows" && "$wine" "$windows_cli" -d - <"$work/stream" >"$work/windows.out" 2>"$work/windows.err")
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "-d - under Wine exited $status: $(cat "$work/windows.err")"
  cat "$work/original" "$work/original" | cmp -s - "$work/windows.out" || fail "-d - of $size bytes twice differs"

  # Each restores the twin the other made.
  rm "$work/linux/$name" "$work/windows/$name"
  mv "$work/linux/$name.z8x" "$work/swap"
  mv "$work/windows/$name.z8x" "$work/linux/$name.z8x"
  mv "$work/swap" "$work/windows/$name.z8x"
  both 0 "$name.z8x"
  cmp -s "$work/original" "$work/linux/$name" || fail "Linux restored the Windows twin of $size bytes wrongly"
  cmp -s "$work/original" "$work/windows/$name" || fail "Windows restored the Linux twin of $size bytes wrongly"

  echo "ok: $size bytes alike both ways"
  rm -rf "$work/linux" "$work/windows"
done

mkdir "$work/linux" "$work/windows"
for side in linux windows; do
  echo old >"$work/$side/보고서.txt"
  echo twin >"$work/$side/보고서.txt.z8x"
done
both 1 없는.txt
grep -qx "z8x33-cli: 없는.txt: no such file or directory" "$work/windows.err" ||
  fail "the Korean name is not in the Windows message: $(cat "$work/windows.err")"
both 1 보고서.txt
both 1 보고서.txt.z8x
both 1 보고서.txt 없는.txt
both 2 -x 보고서.txt
both 2 --restore
both 0 --version
both 0 -f 보고서.txt.z8x
same_file 보고서.txt
echo "ok: statuses and words alike"
