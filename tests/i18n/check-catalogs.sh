#!/usr/bin/env bash
# Fails when a text the code shows has no translation in a shipped catalog
# (missing, empty or fuzzy), or when a translation's %s/%d arguments differ
# from its source's. Usage: check-catalogs.sh SOURCE_ROOT [CATALOG_FOLDER]
set -euo pipefail
root=$1
catalogs=${2:-$root/po}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$root/po/extract-texts.sh" "$tmp/texts.pot"
status=0
found=0
for po in "$catalogs"/*.po; do
  [ -e "$po" ] || continue
  found=1
  name=$(basename "$po")
  # The catalog brought up to the code's texts and flags: msgmerge marks fuzzy
  # a translation whose %s/%d arguments differ from the code's text, even
  # where the catalog's own entry lost its c-format flag.
  msgmerge --quiet --no-fuzzy-matching -o "$tmp/merged.po" "$po" "$tmp/texts.pot"
  if ! msgfmt --check --check-format -o /dev/null "$po" 2>"$tmp/msgfmt.log"; then
    echo "$name: the catalog does not check:" >&2
    cat "$tmp/msgfmt.log" >&2
    status=1
  fi
  msgattrib --only-fuzzy --no-obsolete --no-wrap "$tmp/merged.po" >"$tmp/fuzzy.po"
  if grep -q '^#,.*fuzzy' "$tmp/fuzzy.po"; then
    echo "$name: translations whose arguments differ from the code's text, or marked fuzzy:" >&2
    grep -A3 '^#,.*fuzzy' "$tmp/fuzzy.po" >&2
    status=1
  fi
  # Every text of the code, translated (msgcmp counts untranslated and fuzzy entries as missing).
  if ! msgcmp "$tmp/merged.po" "$tmp/texts.pot" 2>"$tmp/msgcmp.log"; then
    echo "$name: texts without a translation:" >&2
    sed "s|$tmp/merged.po|$name|; s|$tmp/texts.pot|the code|" "$tmp/msgcmp.log" >&2
    status=1
  fi
done
if [ "$found" = 0 ]; then
  echo "no catalog in $catalogs" >&2
  exit 1
fi
[ "$status" = 0 ] && echo "every catalog in $catalogs translates every text"
exit "$status"
