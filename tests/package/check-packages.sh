#!/usr/bin/env bash
# Checks the packages scripts/package.sh left in dist/ as a user's machine
# would see them: the Debian package as it stands (unpacked, needing no root)
# and, as root, installed and removed; the Windows installer and zip under
# Wine; and what the README says scrambling is not. A check that cannot run
# for want of root is named as skipped, with the reason.
# Usage: tests/package/check-packages.sh [DIST]   (default: dist/ of the repository)
set -u
here=$(realpath "$(dirname "$0")")
root=$(realpath "$here/../..")
dist=$(realpath "${1:-$root/dist}")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
version=$(project_version "$root")

deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$dist/z8x33_${deb_version}_amd64.deb
changes=$dist/debian/z8x33_${deb_version}_amd64.changes
setup=$dist/Z8X33-$version-setup.exe
zip=$dist/Z8X33-$version-win64.zip
parts_failed=0
part() { printf '\n-- %s --\n' "$1"; shift; bash "$@" || parts_failed=$((parts_failed + 1)); }

skipped=()
part "Icons" "$here/check-icons.sh" "$root"
part "Debian package" "$here/check-deb.sh" "$root" "$deb" "$changes"
if [ "$(id -u)" -eq 0 ]; then
  part "Debian package, installed" "$here/check-deb-install.sh" "$root" "$deb"
else
  skipped+=("installing and removing the .deb with apt-get: it needs root and changes the machine; as root: sudo bash tests/package/check-deb-install.sh . $deb")
fi
part "Windows packages" "$here/check-windows.sh" "$root" "$setup" "$zip" "$root/build/mingw/installer.nsi"

printf '\n-- %s --\n' "dist/ and README"
check "dist/ holds the three packages, their checksums and the Debian source package" same_list \
  <(printf '%s\n' "$(basename "$deb")" "$(basename "$setup")" "$(basename "$zip")" SHA256SUMS debian | LC_ALL=C sort) \
  <(cd "$dist" && ls -1 | LC_ALL=C sort)
check "SHA256SUMS matches the packages" sh -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"
for lang in en ko; do
  check "README.md says scrambling is not encryption ($lang)" \
    has_text "$root/README.md" "$(cat "$root/packaging/not-encryption.$lang.txt")"
done
# The README writes <version> where the file names carry it.
for file in "sudo apt install ./$(basename "$deb")" "$(basename "$setup")" "$(basename "$zip")"; do
  check "README.md tells users of $file" has_text "$root/README.md" "${file//$version/<version>}"
done

for reason in "${skipped[@]}"; do
  echo "SKIPPED: $reason"
done

[ "$parts_failed" -eq 0 ] || failures=$((failures + parts_failed))
finish "Packages"
