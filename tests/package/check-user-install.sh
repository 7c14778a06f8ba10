#!/usr/bin/env bash
# The README's per-user install, into a private home: `cmake --install BUILD
# --prefix ~/.local` puts both programs, the desktop entry (its Exec naming the
# installed program, ~/.local/bin not being on a launcher's PATH), the .z8x
# type and the icons in place, and a file manager there sees the type; then
# `cmake --build BUILD --target uninstall` takes it all away again, with the
# databases refreshed so the type is gone too.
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
# What is left: the databases' own files (a MIME database with no type of ours).
(cd "$dot_local" && find . ! -type d | LC_ALL=C sort) > "$work/left"
check "no file the install put in place is left" \
  same_list /dev/null <(LC_ALL=C comm -12 "$work/installed" "$work/left" | grep -v -E '^\./share/(mime/[^/]+|applications/mimeinfo\.cache)$')
check "the user's MIME database no longer knows application/x-z8x" \
  test "$(in_home xdg-mime query filetype "$work/보고서.txt.z8x" 2>/dev/null)" != application/x-z8x
check "the desktop database no longer names Z8X33 for it" \
  test -z "$(in_home xdg-mime query default application/x-z8x 2>/dev/null)"
check "no empty icon folder is left" test -z "$(find "$dot_local/share/icons/hicolor" -mindepth 1 -type d -empty 2>/dev/null)"

finish "Per-user install"
