#!/usr/bin/env bash
# Installs what is missing, builds the Release programs (the window and
# z8x33-cli, so that `cmake --install build/release` finds both) and opens the
# window.
#   bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target z8x33 z8x33-cli

program=build/release/src/ui/qt/z8x33
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); on a virtual one: xvfb-run -a $program" >&2
  exit 1
fi
exec "$program"
