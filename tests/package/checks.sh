# Helpers the package checks share; sourced, not run.
# A failed check is counted and the run goes on, so one report shows them all.

failures=0

check() {  # description, then a command that succeeds when the check holds
  local what=$1; shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
    return 1
  fi
}

fail() {  # a check that failed before it could be run
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The file holds this exact text (a whole sentence, not a pattern).
has_text() { grep -a -q -F -e "$2" "$1"; }

# Two sorted lists are equal; the difference is shown when they are not.
same_list() {  # expected actual
  diff -u "$1" "$2" >&2
}

finish() {  # part name
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures check(s) failed"
    exit 1
  fi
  echo "$1: all checks passed"
}

# The version as project() in the top CMakeLists.txt sets it: every package
# must carry exactly this one.
project_version() {  # repository root
  sed -n 's/^project(Z8X33 VERSION \([0-9][0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}
