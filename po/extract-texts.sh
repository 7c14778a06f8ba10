#!/usr/bin/env bash
# Writes the template of every text the programs show (all the texts a catalog
# translates) to $1, default po/z8x33.pot. Texts are found by the keywords
# Tr, TrFormat (c-format: %s, %d), TrNoop, TrPlural and TrPluralFormat (a
# text with plural forms: its singular and plural sources), and every literal of
# src/app/window_texts.h and the labels' first texts in
# src/controls/shared_controls.h, which are all window texts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/po/z8x33.pot}
cd "$root"
keyword_files=$(find src -name '*.cpp' -o -name '*.h' | grep -v '^src/i18n/' | LC_ALL=C sort)
common=(--from-code=UTF-8 --language=C++ --sort-by-file --no-wrap --add-location=file --package-name=Z8X33
  --msgid-bugs-address=dev@z8x33.example)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# xgettext warns about every Korean source text; its warnings are shown only when it fails.
quietly() { "$@" 2>"$tmp/log" || { cat "$tmp/log" >&2; return 1; }; }
# shellcheck disable=SC2086
quietly xgettext "${common[@]}" -k --keyword=Tr --keyword=TrFormat --keyword=TrNoop \
  --keyword=TrPlural:1,2 --keyword=TrPluralFormat:1,2 \
  --flag=TrFormat:1:c-format --flag=TrPluralFormat:1:c-format --flag=TrPluralFormat:2:c-format \
  -o "$tmp/keywords.pot" $keyword_files
quietly xgettext "${common[@]}" -a -o "$tmp/window.pot" src/app/window_texts.h src/controls/shared_controls.h
quietly msgcat --use-first --no-wrap --sort-by-file --add-location=file -o "$out" "$tmp/window.pot" "$tmp/keywords.pot"
