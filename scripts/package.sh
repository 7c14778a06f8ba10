#!/usr/bin/env bash
# Builds the packages a user installs and puts them in dist/:
#   z8x33_<version>-1_amd64.deb  Debian package (debian/, dpkg-buildpackage)
#   Z8X33-<version>-setup.exe    Windows installer, per user (NSIS)
#   Z8X33-<version>-win64.zip    the Windows programs, to run without installing
#   SHA256SUMS                   their checksums
#   debian/                      the Debian source package and its .changes
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

# The Debian packages, from a fresh copy of the tree.
bash scripts/build-deb.sh build/deb

# The Windows packages in the test command's mingw tree: after it, nothing is
# built twice. Old packages go first, so dist/ gets only this version's.
rm -rf build/mingw/packages
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j"$jobs" --target windows_packages

rm -rf dist
mkdir -p dist/debian
cp build/deb/*.changes build/deb/*.buildinfo build/deb/*.dsc build/deb/*.tar.xz build/deb/*.deb dist/debian/
cp build/deb/z8x33_*_amd64.deb build/mingw/packages/*.exe build/mingw/packages/*.zip dist/
(cd dist && sha256sum -- *.deb *.exe *.zip > SHA256SUMS)
ls -l dist dist/debian
