#!/bin/sh
# The command line speaks the user's language: Korean where it is chosen,
# English (its own texts) otherwise. Usage: cli_language.sh PROGRAM [EMULATOR]
# On Linux the locale variables choose; under Wine the same variables give the
# Windows user's interface language, which the program reads.
set -u
program=$1
emulator=${2:-}
work=$(mktemp -d)
end_wine_server() { :; }
if [ -n "$emulator" ]; then
  # shellcheck source=tests/support/one_wine_server.sh
  . "$(dirname "$0")/../support/one_wine_server.sh"
fi
trap 'end_wine_server; rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# run ENV... -- ARGS: standard error into err, status into status
run() {
  env_args=""
  while [ "$1" != "--" ]; do env_args="$env_args $1"; shift; done
  shift
  # shellcheck disable=SC2086
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $env_args $emulator "$program" "$@" >out 2>err
  status=$?
}

expect() {  # expect WHAT STATUS FILE TEXT
  if [ "$status" != "$2" ] || ! grep -qF -- "$4" "$3"; then
    echo "FAIL: $1: status $status (want $2), $3 lacks '$4':" >&2
    cat "$3" >&2
    failed=1
  fi
}

if [ -z "$emulator" ]; then
  korean="LANGUAGE=ko"
  english="LANGUAGE=en"
  run LANGUAGE=ko -- missing-file
  expect "LANGUAGE=ko" 1 err "z8x33-cli: missing-file: 그런 파일이나 폴더가 없습니다"
  run LANG=ko_KR.UTF-8 -- missing-file
  expect "LANG=ko_KR.UTF-8" 1 err "그런 파일이나 폴더가 없습니다"
  run LANGUAGE=ko LC_ALL=C -- missing-file
  expect "LANGUAGE=ko in the C locale: the source texts, as gettext gives them" 1 err "z8x33-cli: missing-file: no such file or directory"
  run LANGUAGE=ko LC_ALL=C.UTF-8 -- missing-file
  expect "LANGUAGE=ko with C.UTF-8" 1 err "그런 파일이나 폴더가 없습니다"
  run LC_ALL=C -- missing-file
  expect "C locale" 1 err "z8x33-cli: missing-file: no such file or directory"
  run LANGUAGE=de -- missing-file
  expect "a language with no catalog" 1 err "no such file or directory"
else
  # Wine takes the user's language from the locale variables.
  korean="LC_ALL=ko_KR.UTF-8"
  english="LC_ALL=en_US.UTF-8"
  run $korean -- missing-file
  expect "$korean" 1 err "z8x33-cli: missing-file: 그런 파일이나 폴더가 없습니다"
  run $english -- missing-file
  expect "$english" 1 err "z8x33-cli: missing-file: no such file or directory"
fi
run $korean --
expect "usage error, Korean" 2 err "자세한 내용은 'z8x33-cli --help'를 보세요."
run $korean -- --help
expect "--help, Korean" 0 out "사용법: z8x33-cli [옵션]... 파일..."
run $english -- --help
expect "--help, English" 0 out "Usage: z8x33-cli [OPTION]... FILE..."
# Refusals worded by the command line itself, not by the system.
printf 'mine' >kept.txt
printf 'twin' >kept.txt.z8x
run $korean -- kept.txt
expect "not replaced, Korean" 1 err "kept.txt.z8x: 이미 있어서 바꾸지 않았습니다 (바꾸려면 -f를 쓰세요)"
if [ -z "$emulator" ]; then
  run $korean -- -c out
  expect "input is output, Korean" 1 err "out: 입력 파일이 출력 파일과 같습니다"
fi
[ "$failed" = 0 ] && echo "the command line speaks Korean and English"
exit "$failed"
