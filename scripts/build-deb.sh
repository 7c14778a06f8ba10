#!/usr/bin/env bash
# Builds the Debian source and binary packages from the repository's files, as
# a distribution would, with debian/ and dpkg-buildpackage, in a fresh copy of
# the tree: WORKDIR/z8x33-<version>/, the results beside it (.deb, .dsc,
# .orig.tar.xz, .debian.tar.xz, .changes, .buildinfo). Two runs of the same
# commit give byte-identical packages (scripts/check-reproducible.sh).
# Usage: scripts/build-deb.sh WORKDIR   (the folder is emptied first)
# The files taken are git's: tracked and not ignored, as they stand now.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "$1")
version=$(sed -n 's/^project(Z8X33 VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
tree=$work/z8x33-$version

# Every date in the packages is the last commit's, not the clock's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
fi
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then export SOURCE_DATE_EPOCH; fi

# The copy's modes are the same whatever the user's umask (002 would store
# group-writable folders in debian.tar.xz): files and folders as git knows
# them, readable by all, writable by the owner alone.
umask 022
rm -rf "$work"
mkdir -p "$tree"
(cd "$root" && git ls-files -z --cached --others --exclude-standard \
  | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh \
  | tar --null -T - -cf -) | tar -xf - --no-same-permissions -C "$tree"
chmod -R u+rwX,go=rX "$tree"

# The upstream tarball: the tree without debian/, in a fixed order, owner and date.
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
  --mode=u+rw,go=rX --mtime="@${SOURCE_DATE_EPOCH:-0}" --exclude="z8x33-$version/debian" \
  -cf - "z8x33-$version" | xz -6 -T1 > "$work/z8x33_$version.orig.tar.xz"

# Tests run in the test command, on the same sources; here they would only
# double its time.
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
export DEB_BUILD_OPTIONS
export DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}"
(cd "$tree" && dpkg-buildpackage -us -uc --build=full) > "$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
  exit 1
}
ls "$work"/*.deb
