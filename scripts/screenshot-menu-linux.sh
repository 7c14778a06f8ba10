#!/usr/bin/env bash
# Opens PCManFM-Qt on a virtual display with the Z8X33 entry installed in a
# private data folder (nothing lands in the real desktop's menus), right-clicks
# a file and saves the window with its context menu open:
#   bash scripts/screenshot-menu-linux.sh [OUT.png]   (default docs/menu-linux.png)
# Needs pcmanfm-qt (and pcmanfm-qt-l10n, libfm-qt-l10n for its Korean texts);
# the program itself does not, so they are not in install-deps.sh.
# The entry reads Korean unless LANGUAGE says otherwise (LANGUAGE=en: English).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
command -v pcmanfm-qt >/dev/null || { echo "pcmanfm-qt is not installed" >&2; exit 1; }

# Runs on the virtual display: the file manager, the click, the picture.
if [ "${1:-}" = "--on-display" ]; then
  folder=$2 shot=$3
  dbus-run-session -- pcmanfm-qt "$folder" >/dev/null 2>&1 &
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class pcmanfm-qt 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the file manager did not open" >&2; exit 1; }
  sleep 3  # the folder fills in after the window shows
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The first file's name, under its icon in the icon view.
  xdotool mousemove "$((X + 198))" "$((Y + 160))" click 1
  sleep 0.5
  xdotool click 3
  sleep 1.5
  import -window root "$shot.screen.png"
  convert "$shot.screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$shot"
  exit 0
fi

out=$(realpath -m "${1:-docs/menu-linux.png}")
work=$(mktemp -d /tmp/z8x33.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
data=$work/data home=$work/home folder=$work/자료
mkdir -p "$data/file-manager/actions" "$home/.config/pcmanfm-qt/default" "$home/run" "$folder"
cp packaging/linux/menus/z8x33-actions.desktop "$data/file-manager/actions/"
cp -r res/icons "$data/"
# Without a desktop session no icon theme is set; the file icons want one.
printf '[System]\nFallbackIconThemeName=Adwaita\n' >"$home/.config/pcmanfm-qt/default/settings.conf"
for name in "가족 사진.jpg" "보고서 최종본.pdf" "여행 일정표.xlsx"; do
  head -c 4096 /dev/urandom >"$folder/$name"
done

as_user=()
if [ "$(id -u)" = 0 ]; then
  # Run as root, PCManFM-Qt paints a red "Root Instance" bar across the window.
  chown -R 65534:65534 "$home" "$folder"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
export LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8 LANGUAGE=${LANGUAGE:-ko}
export HOME=$home XDG_DATA_HOME=$data XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$home/run
chmod 700 "$XDG_RUNTIME_DIR"
"${as_user[@]}" xvfb-run -a -s '-screen 0 1280x800x24' "$root/scripts/screenshot-menu-linux.sh" \
  --on-display "$folder" "$home/menu.png"
cp "$home/menu.png" "$out"
echo "saved $out"
