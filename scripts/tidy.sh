#!/usr/bin/env bash
# clang-tidy over src/ with the checks of .clang-tidy, through the compile
# database of a configured preset:
#   bash scripts/tidy.sh            the Linux build (build/release)
#   bash scripts/tidy.sh mingw      the Windows build (build/mingw): clang is
#                                   pointed at mingw-w64's headers and its
#                                   libstdc++, as its g++ finds them
# Configure the preset first (cmake --preset NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
[ -f "build/$preset/compile_commands.json" ] || { echo "configure first: cmake --preset $preset" >&2; exit 2; }
extra=()
if [ "$preset" = mingw ]; then
  gxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' cmake/mingw-w64-x86_64.cmake)
  extra+=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-Wno-unknown-warning-option -extra-arg=-nostdinc++)
  # The C++ library folders of the cross compiler, in its order.
  while read -r folder; do
    case $folder in */c++*) extra+=("-extra-arg=-isystem$folder") ;; esac
  done < <(echo | "$gxx" -xc++ -E -v - 2>&1 | sed -n '/#include <...> search starts here/,/End of search list/p' | sed 's/^ //')
fi
run-clang-tidy-14 -p "build/$preset" -j"$(nproc)" -quiet "${extra[@]}" "$PWD/src/"
