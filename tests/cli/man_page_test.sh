#!/bin/sh
# A manual page: well-formed, indexed by its NAME line, in step with --help in
# its language (every option the program lists is described, the same
# synopsis), and installed by cmake --install (the command line's own
# component, so that the rest need not be built).
# Usage: man_page_test.sh PAGE PROGRAM BUILD_DIR [ko]
set -eu
page=$1
program=$2
build=$3
language=${4:-C}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
case $language in
  ko) synopsis='z8x33-cli \[옵션\]... 파일...'; installed=share/man/ko/man1/z8x33-cli.1 ;;
  *) synopsis='z8x33-cli \[OPTION\]... FILE...'; installed=share/man/man1/z8x33-cli.1 ;;
esac

warnings=$(preconv "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
lexgrog "$page" | grep -q '"z8x33-cli - ' || fail "no NAME line that whatis can index"

MANWIDTH=200 man -l "$page" 2>/dev/null | col -b >"$work/page.txt"
LANGUAGE=$language "$program" --help >"$work/help"
grep -q "$synopsis" "$work/help" || fail "--help in '$language' does not give the synopsis"
sed -n 's/^  \(-[A-Za-z]\), \(--[a-z]*\) .*/\1 \2/p' "$work/help" >"$work/options"
[ -s "$work/options" ] || fail "no options found in --help"
while read -r short long; do
  grep -qe "$short, $long" "$work/page.txt" || fail "the page does not describe $short, $long"
done <"$work/options"
grep -q "$synopsis" "$work/page.txt" || fail "the synopsis differs from --help's"

cmake --install "$build" --component cli --prefix "$work/prefix" >/dev/null
cmp -s "$page" "$work/prefix/$installed" || fail "cmake --install did not install the page"
[ -x "$work/prefix/bin/z8x33-cli" ] || fail "cmake --install did not install the program"
echo "ok: the page ($language) is well-formed, complete and installed"
