#!/usr/bin/env bash
# The README's per-user install, into a private home: `cmake --install BUILD
# --prefix ~/.local` puts both programs, the desktop entry (its Exec naming the
# installed program, ~/.local/bin not being on a launcher's PATH), the .z8x
# type and the icons in place, and a file manager there sees the type; then
# `cmake --build BUILD --target uninstall` takes it all away again, with the
# databases refreshed so the type is gone too: every file and folder the
# install made, generated databases included, while a database that was there
# before stays, refreshed. The file managers' menus it installs are run
# through tests/package/check-menus.py.
# Usage: check-user-install.sh REPOSITORY BUILD   (a built Release tree)
set -u
root=$(realpath "$1") build=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/z8x-user-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(project_version "$root")

# A home of its own, so nothing of the real user's desktop is read or changed.
home=$work/home dot_local=$work/home/.local
mkdir -p "$home"
in_home() {
  env HOME="$home" XDG_DATA_HOME="$dot_local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CURRENT_DESKTOP= "$@"
}
# The tree's earlier installs are not this one's to remove.
rm -f "$build/install_manifest.txt"

in_home cmake --install "$build" --prefix "$dot_local" > "$work/install.log" 2>&1
install_status=$?
check "cmake --install --prefix ~/.local succeeds" test "$install_status" -eq 0 || sed 's/^/  install: /' "$work/install.log"
(cd "$dot_local" && find . ! -type d | LC_ALL=C sort) > "$work/installed"

for program in z8x33 z8x33-cli; do
  check "the prefix's bin/$program is there" test -x "$dot_local/bin/$program"
done
check "the installed z8x33-cli --version prints $version" \
  test "$("$dot_local/bin/z8x33-cli" --version 2>&1)" = "z8x33-cli $version"
desktop=$dot_local/share/applications/z8x33.desktop
check "desktop-file-validate accepts the installed desktop entry" desktop-file-validate "$desktop"
check "its Exec names the installed program" grep -q -x -F "Exec=\"$dot_local/bin/z8x33\" %F" "$desktop"
check "the icon is installed for the theme" test -f "$dot_local/share/icons/hicolor/48x48/apps/z8x33.png"
check "the scrambled files' icon is installed for the theme" \
  test -f "$dot_local/share/icons/hicolor/48x48/mimetypes/application-x-z8x.png"
check "the manual page is installed" test -f "$dot_local/share/man/man1/z8x33.1"

check "the file managers' menus start the installed program with exactly the selection" \
  python3 "$here/check-menus.py" "$dot_local/share" "$dot_local/bin/z8x33"

head -c 100 /dev/urandom > "$work/보고서.txt.z8x"
check "the user's MIME database gives a .z8x file the type application/x-z8x" \
  test "$(in_home xdg-mime query filetype "$work/보고서.txt.z8x" 2>/dev/null)" = application/x-z8x
check "the user's desktop database names Z8X33 the type's default application" \
  test "$(in_home xdg-mime query default application/x-z8x 2>/dev/null)" = z8x33.desktop

# A space in the prefix: Exec quotes the path.
spaced="$work/my apps"
in_home cmake --install "$build" --prefix "$spaced" > "$work/install-spaced.log" 2>&1
check "with a space in the prefix, Exec quotes the installed program" \
  grep -q -x -F "Exec=\"$spaced/bin/z8x33\" %F" "$spaced/share/applications/z8x33.desktop"
check "desktop-file-validate accepts that entry too" desktop-file-validate "$spaced/share/applications/z8x33.desktop"
rm -rf "$spaced"
# Put back the manifest of the install under test.
in_home cmake --install "$build" --prefix "$dot_local" > "$work/install-again.log" 2>&1

in_home cmake --build "$build" --target uninstall > "$work/uninstall.log" 2>&1
uninstall_status=$?
check "cmake --build BUILD --target uninstall succeeds" test "$uninstall_status" -eq 0 || sed 's/^/  uninstall: /' "$work/uninstall.log"
# A fresh home: the install made every folder and database, so nothing is left.
check "nothing the install made is left, generated databases and folders included" \
  same_list /dev/null <(cd "$dot_local" && find . -mindepth 1 | LC_ALL=C sort)
check "the user's MIME database no longer knows application/x-z8x" \
  test "$(in_home xdg-mime query filetype "$work/보고서.txt.z8x" 2>/dev/null)" != application/x-z8x
check "the desktop database no longer names Z8X33 for it" \
  test -z "$(in_home xdg-mime query default application/x-z8x 2>/dev/null)"
check "no empty icon folder is left" test -z "$(find "$dot_local/share/icons/hicolor" -mindepth 1 -type d -empty 2>/dev/null)"

# A home whose MIME and desktop databases were there before: they stay,
# refreshed, with the other program's type still known.
rm -f "$build/install_manifest.txt" "$build/install_made.txt"
mkdir -p "$dot_local/share/mime/packages" "$dot_local/share/applications"
cat > "$dot_local/share/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-other-test"><comment>Other</comment><glob pattern="*.othertest"/></mime-type>
</mime-info>
XML
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=true %%F\nMimeType=application/x-other-test;\n' \
  > "$dot_local/share/applications/other.desktop"
in_home update-mime-database "$dot_local/share/mime" && in_home update-desktop-database -q "$dot_local/share/applications"
in_home cmake --install "$build" --prefix "$dot_local" > "$work/install-beside.log" 2>&1
in_home cmake --build "$build" --target uninstall > "$work/uninstall-beside.log" 2>&1
touch "$work/x.othertest"
check "a MIME database that was there before stays, still knowing its other type" \
  test "$(in_home xdg-mime query filetype "$work/x.othertest" 2>/dev/null)" = application/x-other-test
check "and no longer knows application/x-z8x" \
  test "$(in_home xdg-mime query filetype "$work/보고서.txt.z8x" 2>/dev/null)" != application/x-z8x
check "the desktop database that was there before stays" test -f "$dot_local/share/applications/mimeinfo.cache"
check "no menu folder is left" test ! -e "$dot_local/share/kio" -a ! -e "$dot_local/share/nemo"

finish "Per-user install"
