#!/usr/bin/env bash
# The installer and uninstaller meeting a running Z8X33, under Wine on a
# virtual display (run by check-windows.sh through xvfb-run, in its prefix):
#   1. an older version installed and running, this installer run silently over
#      it: the old program is closed, this version replaces it in its folder,
#      and Apps & features shows one Z8X33 of this version;
#   2. this version running, its uninstaller run silently: the program is
#      closed and everything is removed, Z8X33.exe too;
#   3. z8x33-cli.exe running from the installed folder (a console program,
#      nothing to ask to close): the installer and the uninstaller refuse
#      with status 2 and change nothing, then, with it ended, go through.
# Usage: check-windows-running.sh REPOSITORY SETUP.exe OLDER-SETUP.exe ZIP-FOLDER PROGRAM-FOLDER
set -u
root=$1 setup=$2 older=$3 zip_files=$4 program_folder=$5
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
version=$(project_version "$root")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Z8X33'
registry_value() { wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

program_pid=""
start_program() {  # the installed Z8X33.exe, until its window shows
  wine "$program_folder/Z8X33.exe" >/dev/null 2>&1 &
  program_pid=$!
  local _
  for _ in $(seq 200); do
    xdotool search --name '^Z8X33$' >/dev/null 2>&1 && return 0
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
program_gone() {  # within 20 s
  local _
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  return 1
}
stop_program() { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; }

# 1. Over an older version that is running.
wine "$older" /S
wineserver -w
check "the older installer puts version 0.9 in place" test "$(registry_value DisplayVersion)" = 0.9.0.0
# Its files, made different from this version's, as an older build's would be.
printf 'older build\n' >> "$program_folder/Z8X33.exe"
printf 'older build\n' >> "$program_folder/README.txt"
if check "the older Z8X33.exe runs, its window open" start_program; then
  wine "$setup" /S
  setup_status=$?
  check "this installer, run silently over it, ends with status 0" test "$setup_status" -eq 0
  check "it closed the running Z8X33 first" program_gone || stop_program
fi
wineserver -w
check "Apps & features shows this version, $version" test "$(registry_value DisplayVersion)" = "$version"
check "one Z8X33 entry in Apps & features" test "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | tr -d '\r' | grep -c -i '\\Z8X33$')" = 1
for file in Z8X33.exe z8x33-cli.exe README.txt LICENSE.txt; do
  check "the installed $file is this version's, in the same folder" cmp -s "$zip_files/$file" "$program_folder/$file"
done

# 2. The uninstaller while this version runs.
if check "the installed Z8X33.exe runs, its window open" start_program; then
  wine "$program_folder/Uninstall.exe" /S
  # The uninstaller copies itself elsewhere and returns at once.
  check "the uninstaller closed the running Z8X33" program_gone || stop_program
fi
wineserver -w
check "the uninstaller removed Z8X33.exe and its folder" test ! -e "$program_folder"
check "the uninstaller removed the Apps & features entry" sh -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"

# 3. The command-line program running from the installed folder, reading a
# pipe that stays open.
wine "$setup" /S
wineserver -w
printf 'mine\n' >> "$program_folder/README.txt"
cp "$program_folder/README.txt" "$program_folder/../README.before"
fifo=$(mktemp -u "${TMPDIR:-/tmp}/z8x-cli-fifo.XXXXXX")
mkfifo "$fifo"
wine "$program_folder/z8x33-cli.exe" -s -c - < "$fifo" > /dev/null 2>&1 &
cli_pid=$!
exec {hold}> "$fifo"
sleep 3
# Nothing else may hold the pipe open: the CLI must see its end.
wine "$setup" /S {hold}>&-
setup_status=$?
check "with z8x33-cli.exe running, the installer refuses with status 2" test "$setup_status" -eq 2
check "and changed nothing" cmp -s "$program_folder/README.txt" "$program_folder/../README.before"
wine "$program_folder/Uninstall.exe" /S {hold}>&-
# The uninstaller's copy runs on; wineserver -w would wait for the CLI too.
sleep 10
check "with z8x33-cli.exe running, the uninstaller removes nothing" \
  test -f "$program_folder/Z8X33.exe" -a -f "$program_folder/z8x33-cli.exe" -a -f "$program_folder/Uninstall.exe"
check "and keeps its Apps & features entry for another try" test "$(registry_value DisplayVersion)" = "$version"
exec {hold}>&-
for _ in $(seq 100); do kill -0 "$cli_pid" 2>/dev/null || break; sleep 0.1; done
check "z8x33-cli.exe ran on, undisturbed, to the end of its input" sh -c "! kill -0 $cli_pid 2>/dev/null"
kill "$cli_pid" 2>/dev/null
wait "$cli_pid" 2>/dev/null
rm -f "$fifo" "$program_folder/../README.before"
wineserver -w
wine "$program_folder/Uninstall.exe" /S
wineserver -w
check "with it ended, the uninstaller removes everything" test ! -e "$program_folder"
check "and the Apps & features entry" sh -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"

finish "Windows packages and a running Z8X33"
