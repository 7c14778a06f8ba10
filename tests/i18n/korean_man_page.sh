#!/bin/sh
# The Korean manual page: well-formed, indexed by its NAME line, describing
# every option the Korean --help lists, and installed beside the English one.
# Usage: korean_man_page.sh PAGE PROGRAM BUILD_DIR
set -eu
page=$1
program=$2
build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

warnings=$(preconv "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
lexgrog "$page" | grep -q '"z8x33-cli - ' || fail "no NAME line that whatis can index"

MANWIDTH=200 man -l "$page" 2>/dev/null | col -b >"$work/page.txt"
LANGUAGE=ko "$program" --help >"$work/help"
grep -q '^사용법: z8x33-cli \[옵션\]... 파일...' "$work/help" || fail "--help is not Korean"
sed -n 's/^  \(-[A-Za-z]\), \(--[a-z]*\) .*/\1 \2/p' "$work/help" >"$work/options"
[ -s "$work/options" ] || fail "no options found in --help"
while read -r short long; do
  grep -qe "$short, $long" "$work/page.txt" || fail "the page does not describe $short, $long"
done <"$work/options"
grep -q 'z8x33-cli \[옵션\]... 파일...' "$work/page.txt" || fail "the synopsis differs from --help's"

cmake --install "$build" --component cli --prefix "$work/prefix" >/dev/null
cmp -s "$page" "$work/prefix/share/man/ko/man1/z8x33-cli.1" || fail "cmake --install did not install the page"
echo "ok: the Korean page is well-formed, complete and installed"
