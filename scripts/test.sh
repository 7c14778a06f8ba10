#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
#   1. Release build (the one users get): all tests, benchmarks built, not run;
#      then its per-user install into a private prefix, and its removal
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: all tests
#   3. ThreadSanitizer: the threaded tests
#   4. clang + libc++: the toolkit-free libraries, the command line and their
#      tests, built against another standard library
#   5. Windows cross build (mingw-w64): the tests under Wine
#   6. The packages (scripts/package.sh), checked as a user's machine would:
#      the .deb's contents, lintian, hardening and the programs unpacked into a
#      private folder; the installer and uninstaller under Wine; as root also the
#      .deb installed and removed again
# Each build is a preset of CMakePresets.json, in build/<preset>. Each stage's
# time is shown at the end. Runs as root or as an ordinary user
# (checks that need root are named as skipped).
#
#   bash scripts/test.sh            everything
#   bash scripts/test.sh release    after a first full run: rebuilds the Release
#                                   tree and runs its tests alone
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

# Window tests need no display: Qt draws offscreen.
export QT_QPA_PLATFORM=offscreen

# Fresh trees (a new clone, the package's copy of the tree) take from the
# compiler cache what an earlier run compiled alike, wherever they were
# cloned: paths are hashed relative to the tree, and the build folder is left
# out of the hash of objects with debug information (their compile folder is
# then the first run's, which only a debugger would notice).
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
fi

stage_names=()
stage_seconds=()
stage_started=0
stage_name=""
end_stage() {
  [ -n "$stage_name" ] || return 0
  stage_names+=("$stage_name")
  stage_seconds+=($((SECONDS - stage_started)))
  stage_name=""
}
step() {
  end_stage
  stage_name=$*
  stage_started=$SECONDS
  printf '\n==== %s ====\n' "$*"
}
report_times() {
  end_stage
  printf '\n%-58s %s\n' "Stage" "time"
  local i
  for i in "${!stage_names[@]}"; do
    printf '%-58s %3dm%02ds\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf '%-58s %3dm%02ds\n' "Total" $((SECONDS / 60)) $((SECONDS % 60))
}

configure_and_build() {  # preset
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}

release_stage() {
  step "Release build and tests"
  configure_and_build release
  ctest --preset release -j"$jobs"
}

case "${1:-all}" in
  release)
    release_stage
    report_times
    exit 0 ;;
  all) ;;
  *) echo "usage: bash scripts/test.sh [release]" >&2; exit 2 ;;
esac

step "Dependencies"
bash scripts/install-deps.sh

release_stage
bash tests/package/check-user-install.sh "$root" build/release

step "AddressSanitizer + UBSan build and tests"
configure_and_build asan
ctest --preset asan -j"$jobs"

step "ThreadSanitizer build and threaded tests"
configure_and_build tsan
ctest --preset tsan -j"$jobs"

step "clang + libc++ build and tests"
configure_and_build clang-libcxx
ctest --preset clang-libcxx -j"$jobs"

step "Windows cross build and tests under Wine"
# The native pass tool and command line (the preset names them) let the Wine
# run prove both builds read each other's files and speak alike.
configure_and_build mingw
winedir=$(mktemp -d "${TMPDIR:-/tmp}/z8x-wine.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$winedir"' EXIT
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh "$winedir"
# Windows need a display under Wine; a virtual one serves the console tests too.
xvfb-run -a -s '-screen 0 1600x1000x24' ctest --preset mingw
wineserver -k >/dev/null 2>&1 || true

step "Packages, built"
bash scripts/package.sh
step "Packages, checked"
bash tests/package/check-packages.sh dist

step "All tests passed"
report_times
echo "The packages' reproducibility (two builds, compared) is checked by scripts/check-reproducible.sh."
