#!/bin/sh
# z8x33-cli.exe under Wine, as a user runs it: -r on a folder deeper than 260
# characters from a folder holding other files, links at the destination, and
# the manifest that declares long paths.
# Usage: windows_paths_cli.sh WINE WINDOWS_CLI
set -eu
wine=$1
cli=$2
work=$(mktemp -d)
reader=
# shellcheck source=tests/support/one_wine_server.sh
. "$(dirname "$0")/../support/one_wine_server.sh"
trap '[ -z "$reader" ] || kill "$reader" 2>/dev/null; end_wine_server; rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }
run() {  # folder, arguments...: status in $status, standard error in $work/err
  folder=$1; shift
  set +e
  (cd "$folder" && timeout 60 "$wine" "$cli" "$@" >"$work/out" 2>"$work/err")
  status=$?
  set -e
}
# The folder's names, recursively, with file contents' checksums.
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }

# A folder more than 300 characters deep in Windows' terms, holding files, and
# files of the same names in the folder the command runs from.
here="$work/here"
relative=$(printf '%s/' aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb \
  cccccccccccccccccccccccccccccccccccccccc dddddddddddddddddddddddddddddddddddddddd \
  eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee ffffffffffffffffffffffffffffffffffffffff \
  gggggggggggggggggggggggggggggggggggggggg hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh)deep
windows_path="Z:$(printf '%s' "$here/$relative" | tr / '\\')"
[ "${#windows_path}" -gt 300 ] || fail "the deep folder is only ${#windows_path} characters"
for form in relative full; do
  rm -rf "$here"
  mkdir -p "$here/$relative/sub"
  printf 'one' >"$here/$relative/a.txt"
  printf 'two' >"$here/$relative/sub/b.txt"
  printf 'top' >"$here/a.txt"
  printf 'top' >"$here/b.txt"
  before=$(snapshot "$here")
  if [ "$form" = relative ]; then run "$here" -r "$(printf '%s' "$relative" | tr / '\\')"; else run "$here" -r "$windows_path"; fi
  [ "$status" -eq 0 ] || fail "-r $form: exit status $status: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "-r $form: said $(cat "$work/err")"
  [ -f "$here/$relative/a.txt.z8x" ] && [ -f "$here/$relative/sub/b.txt.z8x" ] || fail "-r $form: deep files not done"
  [ "$(ls "$here" | tr '\n' ' ')" = "a.txt aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b.txt " ] ||
    fail "-r $form: the current folder changed: $(ls "$here")"
  after=$(snapshot "$here" | grep -v '\.z8x$')
  [ "$after" = "$before" ] || fail "-r $form: a file changed"
  ok "-r on a ${#windows_path}-character folder, given $form, does the deep files only"
done

# A link at the destination is replaced by the new file; its target stays.
links="$work/links"
mkdir "$links"
printf 'mine' >"$links/doc"
printf 'target' >"$links/target.bin"
ln -s target.bin "$links/doc.z8x"
run "$links" -f doc
[ "$status" -eq 0 ] || fail "-f over a link: exit status $status: $(cat "$work/err")"
[ -f "$links/doc.z8x" ] && [ ! -L "$links/doc.z8x" ] || fail "-f over a link: the link is still there"
[ "$(cat "$links/target.bin")" = target ] || fail "-f over a link: its target changed"
ok "-f replaces a link at the destination, not its target"

# Wine follows a Unix link to a FIFO whatever the open asks: the FIFO is
# refused, and never opened for writing, which would end its reader's wait.
mkfifo "$links/fifo"
ln -s fifo "$links/pipe.z8x"
printf 'x' >"$links/pipe"
timeout 30 cat "$links/fifo" >/dev/null &
reader=$!
sleep 1
run "$links" -f pipe
[ "$status" -eq 1 ] || fail "-f over a link to a FIFO: exit status $status"
grep -q 'pipe: cannot write pipe.z8x: not a regular file' "$work/err" || fail "-f over a link to a FIFO: $(cat "$work/err")"
kill -0 "$reader" 2>/dev/null || fail "-f over a link to a FIFO woke the FIFO's reader"
[ -p "$links/fifo" ] && [ -L "$links/pipe.z8x" ] || fail "-f over a link to a FIFO changed them"
ok "a link to a FIFO is refused without waking its reader"

# -r leaves out a link to a folder met inside, with a note, as on Linux: a
# link back up would otherwise be walked again and again.
tree="$work/tree"
mkdir -p "$tree/top/sub"
printf 'a' >"$tree/top/sub/a.txt"
ln -s .. "$tree/top/sub/up"
ln -s sub "$tree/top/link-to-sub"
run "$tree" -r top
[ "$status" -eq 0 ] || fail "-r over links to folders: exit status $status: $(cat "$work/err")"
[ "$(cat "$work/err")" = "z8x33-cli: top\\link-to-sub: symbolic link; left out
z8x33-cli: top\\sub\\up: symbolic link; left out" ] || fail "-r over links to folders said: $(cat "$work/err")"
[ "$(cd "$tree" && find . -name '*.z8x' | sort | tr '\n' ' ')" = "./top/sub/a.txt.z8x " ] ||
  fail "-r over links to folders did: $(cd "$tree" && find . -name '*.z8x')"
ok "-r leaves out links to folders with a note"

command -v wrestool >/dev/null || fail "wrestool (icoutils) is needed"
wrestool -x -R --type=24 --name=1 "$cli" | grep -q '<longPathAware[^>]*>true</longPathAware>' ||
  fail "the manifest does not declare longPathAware"
ok "the manifest declares longPathAware"
