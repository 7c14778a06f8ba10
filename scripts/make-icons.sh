#!/usr/bin/env bash
# Regenerates every raster icon from the two drawings:
#   res/z8x33.svg (the application)
#     res/icons/hicolor/<N>x<N>/apps/z8x33.png                  Linux desktops
#     res/z8x33.ico                       the program's icon group (13 images)
#   res/application-x-z8x.svg (a scrambled .z8x file)
#     res/icons/hicolor/<N>x<N>/mimetypes/application-x-z8x.png  file managers
#     res/z8x33-file.ico                  the .z8x type's icon on Windows
# The outputs are committed, so builds never need these tools; run this only after
# editing the SVG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
res="$root/res"

# /usr/local/bin/convert may be something other than ImageMagick; use Debian's.
IM=/usr/bin/convert

need() {
    local missing=()
    command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
    [ -x "$IM" ] || missing+=(imagemagick)
    command -v icotool >/dev/null || missing+=(icoutils)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "make-icons: installing ${missing[*]}" >&2
        # A fresh machine may have no package lists yet.
        apt-get update -qq
        apt-get install -y "${missing[@]}"
    fi
}
need

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

render() { # svg size -> $tmp/<size>.png, full RGBA
    rsvg-convert -w "$2" -h "$2" "$1" -o "$tmp/$2.png"
}

# Palette images for the 4- and 8-bit entries. ICO masks are 1-bit, so alpha is
# cut at half before quantising; otherwise soft edge pixels waste palette slots.
# -strip keeps timestamps out so reruns give identical bytes.
palettise() { # size colours -> $tmp/<size>-<colours>.png
    "$IM" "$tmp/$1.png" -channel A -threshold 50% +channel \
        -dither None -colors "$2" -strip "PNG8:$tmp/$1-$2.png"
}

make() { # svg hicolor-context name ico
    local svg=$1 context=$2 name=$3 ico=$4 n
    for n in 16 24 32 48 64 128 256; do
        render "$svg" "$n"
        out="$res/icons/hicolor/${n}x${n}/$context"
        mkdir -p "$out"
        "$IM" "$tmp/$n.png" -strip "PNG32:$out/$name.png"
    done

    for n in 48 32 24 16; do
        palettise "$n" 16
        palettise "$n" 256
    done

    # Order inside the group: old 16-colour images first, then 256-colour, then
    # true colour; the 256 px one goes in as PNG, as Windows Vista and later expect.
    icotool -c -o "$ico" \
        -b 4  "$tmp/48-16.png"  -b 4 "$tmp/32-16.png"  -b 4 "$tmp/24-16.png"  -b 4 "$tmp/16-16.png" \
        -b 8  "$tmp/48-256.png" -b 8 "$tmp/32-256.png" -b 8 "$tmp/24-256.png" -b 8 "$tmp/16-256.png" \
        -r "$tmp/256.png" \
        -b 32 "$tmp/48.png" -b 32 "$tmp/32.png" -b 32 "$tmp/24.png" -b 32 "$tmp/16.png"
    icotool -l "$ico"
}

make "$res/z8x33.svg" apps z8x33 "$res/z8x33.ico"
make "$res/application-x-z8x.svg" mimetypes application-x-z8x "$res/z8x33-file.ico"
