#!/usr/bin/env bash
# Builds the packages a user installs and puts them in dist/:
#   z8x33_<version>_amd64.deb    Debian package (cpack, Release build)
#   Z8X33-<version>-setup.exe    Windows installer, per user (NSIS)
#   Z8X33-<version>-win64.zip    the Windows programs, to run without installing
#   SHA256SUMS                   their checksums
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

# The test command's build trees: after it, nothing is built twice. Old
# packages go first, so dist/ gets only this version's.
rm -rf build/release/packages build/mingw/packages
cmake -S "$root" -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$jobs"
(cd build/release && cpack -G DEB)
cmake -S "$root" -B build/mingw -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/mingw -j"$jobs" --target windows_packages

rm -rf dist
mkdir dist
cp build/release/packages/*.deb build/mingw/packages/*.exe build/mingw/packages/*.zip dist/
(cd dist && sha256sum -- * > SHA256SUMS)
ls -l dist
