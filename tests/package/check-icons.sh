#!/usr/bin/env bash
# The icons at every size: the application's (res/z8x33.svg) and the scrambled
# file's (res/application-x-z8x.svg), as the hicolor PNGs Linux desktops read
# and the Windows .ico groups. Each raster is the drawing at that size (a PNG
# left behind after the SVG changed fails: run scripts/make-icons.sh), square,
# with a transparent surround and a visible picture; the two icons differ.
# Usage: check-icons.sh REPOSITORY
set -u
root=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/z8x-icons.XXXXXX")
trap 'rm -rf "$work"' EXIT
IM=/usr/bin/convert
res=$root/res
sizes=(16 24 32 48 64 128 256)

# Root-mean-square difference of two pictures' colours and alpha, 0 to 1,
# each flattened onto mid grey so a transparent pixel's colour counts for nothing.
difference() {
  "$IM" "$1" -background '#808080' -alpha remove "PNG24:$work/a.png"
  "$IM" "$2" -background '#808080' -alpha remove "PNG24:$work/b.png"
  /usr/bin/compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 < b + 0) }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 > b + 0) }'; }

# Pixel statistics: "width height opaque-fraction transparent-fraction".
shape() {
  "$IM" "$1" -alpha extract -format '%w %h ' info: 2>/dev/null
  "$IM" "$1" -alpha extract -threshold 50% -format '%[fx:mean] ' info: 2>/dev/null
  "$IM" "$1" -alpha extract -negate -threshold 99% -format '%[fx:mean]\n' info: 2>/dev/null
}

for icon in "apps z8x33 z8x33.svg" "mimetypes application-x-z8x application-x-z8x.svg"; do
  read -r context name svg <<< "$icon"
  for n in "${sizes[@]}"; do
    png=$res/icons/hicolor/${n}x${n}/$context/$name.png
    if [ ! -f "$png" ]; then
      fail "$name.png at ${n}x${n} is missing"
      continue
    fi
    read -r width height opaque clear < <(shape "$png")
    check "$name ${n}px is ${n}x${n} with an alpha channel" \
      sh -c "[ '$width x $height' = '$n x $n' ] && [ \"\$($IM '$png' -format '%[channels]' info:)\" = srgba ]"
    check "$name ${n}px has a picture (over a third opaque) and a transparent edge" \
      sh -c "awk 'BEGIN { exit !($opaque > 0.33 && $clear > 0.02) }'"
    rsvg-convert -w "$n" -h "$n" "$res/$svg" -o "$work/render.png"
    d=$(difference "$png" "$work/render.png")
    check "$name ${n}px is the drawing $svg at that size (difference $d)" below "$d" 0.01
  done
done

d=$(difference "$res/icons/hicolor/48x48/apps/z8x33.png" "$res/icons/hicolor/48x48/mimetypes/application-x-z8x.png")
check "the application's icon and the scrambled file's differ (difference $d)" above "$d" 0.1
check "the scrambled file's type names its own icon" \
  grep -q '<icon name="application-x-z8x"/>' "$root/packaging/linux/z8x33-mime.xml"

# The Windows groups: thirteen images each, the old 16- and 256-colour ones
# first, and every one the drawing at its size.
expected=$(printf '%s\n' 48x48@4 32x32@4 24x24@4 16x16@4 48x48@8 32x32@8 24x24@8 16x16@8 \
  256x256@32 48x48@32 32x32@32 24x24@32 16x16@32)
for icon in "z8x33.ico z8x33.svg" "z8x33-file.ico application-x-z8x.svg"; do
  read -r ico svg <<< "$icon"
  check "$ico holds the thirteen images in order" test "$(icotool -l "$res/$ico" \
    | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/')" = "$expected"
  rm -rf "$work/ico" && mkdir "$work/ico"
  icotool -x -o "$work/ico" "$res/$ico"
  for image in "$work"/ico/*.png; do
    read -r n _ bits < <(basename "$image" .png | sed -E 's/.*_([0-9]+)x([0-9]+)x([0-9]+)$/\1 \2 \3/')
    rsvg-convert -w "$n" -h "$n" "$res/$svg" -o "$work/render.png"
    d=$(difference "$image" "$work/render.png")
    # Palettes and a one-bit mask cost the old images some fidelity.
    limit=0.01
    [ "$bits" -lt 32 ] && limit=0.12
    check "$ico ${n}px at $bits bits is the drawing (difference $d)" below "$d" "$limit"
  done
done

finish "Icons"
