#!/usr/bin/env bash
# Installs the Debian package as a user would (apt-get install ./….deb), runs
# both programs from /usr/bin, removes the package and checks that nothing of
# it is left. The machine is left as it was found: packages apt added for it
# are purged again, and a z8x33 already installed is never touched.
# Usage: check-deb-install.sh REPOSITORY DEB   (as root, or with sudo)
set -u
root=$1 deb=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d)
version=$(project_version "$root")
deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -q -y -o DPkg::Lock::Timeout=600 "$@"; }
package_states() { dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | LC_ALL=C sort; }
is_installed() { dpkg-query -W -f='${db:Status-Abbrev}' z8x33 2>/dev/null | grep -q '^.[^n]'; }

# Test runs of other worktrees on this machine install and remove the same
# package: one at a time. The lock is per user (only root gets here; a lock
# file another user made would not open for writing).
lock=/tmp/z8x33-package-install-$(id -u).lock
exec 9>> "$lock" || { fail "cannot open the install lock $lock"; finish "Installed package"; }
flock -w 1800 9 || { fail "another package check ($lock) held the install lock for 30 minutes"; finish "Installed package"; }

if is_installed; then
  fail "z8x33 is already installed on this machine; the check would replace it, so it did not run (remove it first)"
  rm -rf "$work"
  finish "Installed package"
fi

package_states > "$work/packages.before"
# The package's folders that are there already (shared with other packages).
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { print $6 }' | sed 's:^\./:/:; s:/$::' \
  | while read -r folder; do [ -d "$folder" ] && echo "$folder"; done | LC_ALL=C sort > "$work/folders.before"
installed=0
remove_package() {  # as the README tells users: apt remove
  [ "$installed" -eq 1 ] || return 0
  installed=0
  apt remove z8x33 > "$work/remove.log" 2>&1 || sed 's/^/  apt: /' "$work/remove.log"
  # Whatever apt added for the package goes too.
  mapfile -t added < <(LC_ALL=C comm -13 <(awk '{ print $1 }' "$work/packages.before") \
                                <(package_states | awk '{ print $1 }'))
  if [ ${#added[@]} -gt 0 ]; then
    apt purge "${added[@]}" > "$work/purge-added.log" 2>&1 || cat "$work/purge-added.log"
  fi
}
leave_as_found() {
  remove_package
  # A remove that left dpkg's record of the package (its configuration) behind
  # has been reported; the machine still gets its state back.
  if dpkg-query -W z8x33 >/dev/null 2>&1; then apt purge z8x33 >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap leave_as_found EXIT

installed=1
apt install --no-install-recommends "$deb" > "$work/install.log" 2>&1
check "apt-get install ./$(basename "$deb") succeeds" is_installed || sed 's/^/  apt: /' "$work/install.log"
check "dpkg knows version $deb_version" test "$(dpkg-query -W -f='${Version}' z8x33 2>/dev/null)" = "$deb_version"

# Every path the package brought, and which of them were already there (the
# folders it shares with other packages, such as /usr/share/man/man1).
dpkg -L z8x33 2>/dev/null | grep '^/' | grep -v -x '/\.' | LC_ALL=C sort > "$work/paths"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's:^\./:/:; s:/$::' | grep -v -x -e '' -e /usr | LC_ALL=C sort > "$work/paths.packed"
check "dpkg -L lists what the package holds" same_list "$work/paths.packed" <(grep -v '^/usr$' "$work/paths")
check "every listed path is on disk" sh -c 'while read -r p; do [ -e "$p" ] || { echo "missing: $p" >&2; exit 1; }; done < "$1"' sh "$work/paths"

# The command line, from /usr/bin, on a Korean name.
check "/usr/bin/z8x33-cli --version prints $version" \
  test "$(/usr/bin/z8x33-cli --version 2>&1)" = "z8x33-cli $version"
mkdir "$work/files"
head -c 70000 /dev/urandom > "$work/files/보고서.txt"
cp "$work/files/보고서.txt" "$work/original"
(cd "$work/files" && /usr/bin/z8x33-cli 보고서.txt)
check "z8x33-cli scrambles a Korean-named file beside it" \
  sh -c "[ -f '$work/files/보고서.txt.z8x' ] && ! cmp -s '$work/files/보고서.txt.z8x' '$work/original'"
rm "$work/files/보고서.txt"
(cd "$work/files" && /usr/bin/z8x33-cli 보고서.txt.z8x)
check "z8x33-cli restores it byte for byte" cmp -s "$work/files/보고서.txt" "$work/original"

# The file manager's view: scrambled files have their type, and Z8X33 opens it.
check "the help of z8x33-cli says scrambling is not encryption" \
  has_text <(/usr/bin/z8x33-cli --help | tr '\n' ' ' | tr -s ' ') "$(cat "$root/packaging/not-encryption.en.txt")"
check "xdg-mime gives a .z8x file the type application/x-z8x" \
  test "$(xdg-mime query filetype "$work/files/보고서.txt.z8x" 2>/dev/null)" = application/x-z8x
check "xdg-mime names Z8X33 the type's default application" \
  test "$(xdg-mime query default application/x-z8x 2>/dev/null)" = z8x33.desktop

# The window, from /usr/bin: it opens, and Esc closes it with status 0.
QT_QPA_PLATFORM=xcb xvfb-run -a "$here/close-window.sh" Z8X33 /usr/bin/z8x33 > "$work/window.log" 2>&1
window_status=$?
check "/usr/bin/z8x33 opens its window and closes on Esc with status 0" test "$window_status" -eq 0 \
  || sed 's/^/  window: /' "$work/window.log"

remove_package
check "apt-get remove leaves no trace of the package in dpkg" sh -c "! dpkg-query -W z8x33 >/dev/null 2>&1"
# Files and the folders only the package had are gone; shared folders stay.
: > "$work/left"
while read -r path; do
  if { [ -e "$path" ] || [ -L "$path" ]; } && ! grep -q -x -F "$path" "$work/folders.before"; then
    echo "$path" >> "$work/left"
  fi
done < "$work/paths"
check "nothing the package brought is left on disk" same_list /dev/null "$work/left"
check "the machine's packages are as they were" same_list "$work/packages.before" <(package_states)

finish "Installed package"
