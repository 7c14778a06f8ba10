#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
#   1. Release build (the one users get): all tests, benchmarks built, not run
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: all tests
#   3. ThreadSanitizer: the threaded tests
#   4. Windows cross build (mingw-w64): the tests under Wine
#   5. The packages (scripts/package.sh), checked as a user's machine would:
#      the .deb installed and removed again, the installer run under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

# Window tests need no display: Qt draws offscreen.
export QT_QPA_PLATFORM=offscreen

step() { printf '\n==== %s ====\n' "$*"; }

configure_and_build() {  # dir, cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DZ8X_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

step "Release build and tests"
configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release -j"$jobs" --output-on-failure

step "AddressSanitizer + UBSan build and tests"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DZ8X_SANITIZE=address,undefined -DZ8X_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j"$jobs" --output-on-failure

step "ThreadSanitizer build and threaded tests"
configure_and_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DZ8X_SANITIZE=thread -DZ8X_BUILD_BENCH=OFF
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -j"$jobs" -L threaded --output-on-failure

step "Windows cross build and tests under Wine"
# The native pass tool and command line let the Wine run prove both builds read
# each other's files and speak alike.
configure_and_build build/mingw -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DZ8X_NATIVE_PASS_TOOL="$root/build/release/tests/tools/pass_tool" \
  -DZ8X_NATIVE_CLI="$root/build/release/src/cli/z8x33-cli"
winedir=$(mktemp -d /tmp/z8x-wine.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$winedir"' EXIT
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh "$winedir"
# Windows need a display under Wine; a virtual one serves the console tests too.
xvfb-run -a -s '-screen 0 1600x1000x24' ctest --test-dir build/mingw --output-on-failure

step "Packages, built and checked"
bash scripts/package.sh
bash tests/package/check-packages.sh dist

step "All tests passed"
