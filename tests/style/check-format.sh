#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as clang-format (.clang-format at
# the root) would write it; names each such file and how to fix it.
#   bash tests/style/check-format.sh SOURCE_DIR [FILE...]
# With files given, checks only those (the test of this check gives it one).
set -euo pipefail
root=$1
shift
cd "$root"
if [ $# -eq 0 ]; then
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
else
  files=("$@")
fi
# One clang-format for all files: it says which lines it would change.
if ! report=$(clang-format --dry-run -Werror --style=file:"$root/.clang-format" "${files[@]}" 2>&1); then
  printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/not formatted: \1/p' |
    sort -u >&2
  printf 'fix: clang-format -i FILE...\n' >&2
  exit 1
fi
echo "${#files[@]} files formatted"
