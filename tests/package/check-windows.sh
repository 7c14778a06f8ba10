#!/usr/bin/env bash
# Checks the Windows packages: the portable zip's files, the file properties
# and hardening of the programs and the installer, the installer's texts, and,
# under Wine in a fresh prefix, a silent install, the program started from
# where it was installed, and a silent uninstall that leaves nothing behind;
# then, with the installer script of the mingw build tree, an installer of an
# older version number, this one installed over it while it runs, and the
# uninstaller while this one runs (check-windows-running.sh).
# Usage: check-windows.sh REPOSITORY SETUP.exe ZIP [INSTALLER.nsi]
set -u
root=$(realpath "$1") setup=$(realpath "$2") zip=$(realpath "$3") nsi=${4:-}
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d /tmp/z8x-windows-check.XXXXXX)
version=$(project_version "$root")
# Wine turns arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8

check "the installer is named Z8X33-$version-setup.exe" test "$(basename "$setup")" = "Z8X33-$version-setup.exe"
check "the zip is named Z8X33-$version-win64.zip" test "$(basename "$zip")" = "Z8X33-$version-win64.zip"

# What both packages hold; the installer adds its uninstaller.
printf '%s\n' LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt Z8X33.exe z8x33-cli.exe | LC_ALL=C sort > "$work/files.expected"

unzip -Z1 "$zip" | LC_ALL=C sort > "$work/zip.files"
check "the zip holds exactly the programs, README.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt" same_list "$work/files.expected" "$work/zip.files"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
check "LICENSE.txt is LICENSE" same_list "$root/LICENSE" <(tr -d '\r' < "$work/zip/LICENSE.txt")
check "THIRD-PARTY-NOTICES.txt carries the statically linked winpthreads' notice" \
  same_list "$root/packaging/windows/THIRD-PARTY-NOTICES.txt" <(tr -d '\r' < "$work/zip/THIRD-PARTY-NOTICES.txt")
check "the programs do link winpthreads, whose notice that is" grep -a -q -i "winpthread" "$work/zip/Z8X33.exe"
tr -d '\r' < "$work/zip/README.txt" > "$work/readme"
for lang in en ko; do
  check "README.txt says scrambling is not encryption ($lang)" \
    has_text "$work/readme" "$(cat "$root/packaging/not-encryption.$lang.txt")"
done

# The version block of the packaged program: one line per string of it.
wrestool -x -R --type=16 --name=1 "$work/zip/Z8X33.exe" 2>/dev/null \
  | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' | grep -a -v '^$' > "$work/version-block"
for key in FileVersion ProductVersion; do
  check "Z8X33.exe's $key is $version" \
    test "$(awk -v key="$key" 'found { print; exit } $0 ~ (key "$") { found = 1 }' "$work/version-block")" = "$version"
done

# Explorer's Details tab: version and publisher of the installer and of both
# programs. One line per string of a version block.
version_strings() {  # exe
  wrestool -x -R --type=16 "$1" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' | grep -a -v '^$'
}
value_after() { awk -v key="$1" 'found { print; exit } $0 ~ (key "$") { found = 1 }'; }
for exe in "$setup" "$work/zip/z8x33-cli.exe" "$work/zip/Z8X33.exe"; do
  version_strings "$exe" > "$work/strings"
  for key in FileVersion ProductVersion; do
    check "$(basename "$exe")'s $key is $version" test "$(value_after "$key" < "$work/strings")" = "$version"
  done
  check "$(basename "$exe") names its publisher" test "$(value_after CompanyName < "$work/strings")" = "The Z8X33 authors"
  check "$(basename "$exe") names its copyright, LICENSE's" \
    test "$(value_after LegalCopyright < "$work/strings")" = "$(grep -m1 '^Copyright ' "$root/LICENSE")"
done

# Hardening: ASLR (64-bit) and DEP asked of Windows, the stack protector and
# _FORTIFY_SOURCE's checks linked in (their failure messages are libssp's).
for exe in Z8X33.exe z8x33-cli.exe; do
  x86_64-w64-mingw32-objdump -p "$work/zip/$exe" > "$work/pe-$exe"
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    check "$exe asks for $flag" grep -q -E "^[[:space:]]+$flag\b" "$work/pe-$exe"
  done
  check "$exe has the stack protector" grep -a -q 'stack smashing detected' "$work/zip/$exe"
  check "$exe has _FORTIFY_SOURCE's checks" grep -a -q 'buffer overflow detected' "$work/zip/$exe"
done
wrestool -l "$work/zip/Z8X33.exe" > "$work/resources"
check "Z8X33.exe carries the .z8x type's icon (group 129) beside its own (128)" \
  sh -c "grep -q -- '--type=14 --name=128 ' '$work/resources' && grep -q -- '--type=14 --name=129 ' '$work/resources'"

# The installer's own manifest (makensis writes it): system DPI aware, and
# every Windows from Vista to 11 named, as Z8X33.exe's.
wrestool -x -R --type=24 "$setup" 2>/dev/null > "$work/setup-manifest"
check "the installer declares itself DPI aware" grep -q '<dpiAware[^>]*>true</dpiAware>' "$work/setup-manifest"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  check "the installer names supported OS $os" grep -q "supportedOS Id=\"{$os}\"" "$work/setup-manifest"
done

python3 "$here/installer_strings.py" "$setup" > "$work/installer-strings"
check "the installer names version $version and its publisher" grep -q -x -F "Z8X33 $version · The Z8X33 authors" "$work/installer-strings"
for lang in en ko; do
  check "the installer's first page says scrambling is not encryption ($lang)" \
    has_text "$work/installer-strings" "$(cat "$root/packaging/not-encryption.$lang.txt")"
done

# Under Wine, in a prefix of its own.
# shellcheck source=scripts/wine-prefix.sh
source "$root/scripts/wine-prefix.sh" "$work/prefix"
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_app_data=$(windows_folder LOCALAPPDATA)
app_data=$(windows_folder APPDATA)
program_folder="$local_app_data/Programs/Z8X33"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Z8X33.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Z8X33'

# Everything under drive_c but Windows' own folder and the temporary files.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp/*' -prune -o -print) | LC_ALL=C sort
}
prefix_files > "$work/prefix.before"

wine "$setup" /S
setup_status=$?
wineserver -w
check "the installer with /S ends with status 0" test "$setup_status" -eq 0
check "the installer put its files in the user's local programs folder" \
  same_list <(sort "$work/files.expected" <(echo Uninstall.exe) | LC_ALL=C sort) \
            <(ls -1 "$program_folder" 2>/dev/null | LC_ALL=C sort)
for file in Z8X33.exe z8x33-cli.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  check "the installed $file is the zip's" cmp -s "$work/zip/$file" "$program_folder/$file"
done
check "the Start-menu shortcut is there" test -f "$shortcut"
windows_program=$(winepath -w "$program_folder/Z8X33.exe" 2>/dev/null)
check "the shortcut starts $windows_program" grep -a -q -i -F "$windows_program" <(strings -a "$shortcut" 2>/dev/null)

registry_value() { wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
default_value() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'; }
extension_key='HKCU\Software\Classes\.z8x'
progid_key='HKCU\Software\Classes\Z8X33.ScrambledFile'
send_to="$app_data/Microsoft/Windows/SendTo/Z8X33.lnk"
check "Apps & features lists Z8X33 for this user" test "$(registry_value DisplayName)" = Z8X33
check "Apps & features shows version $version" test "$(registry_value DisplayVersion)" = "$version"
check "Apps & features knows the uninstaller" \
  test "$(registry_value UninstallString)" = "\"$(winepath -w "$program_folder/Uninstall.exe" 2>/dev/null)\""

# A double-click on a scrambled file, and "Send to", reach the program.
check ".z8x files belong to Z8X33 for this user" test "$(default_value "$extension_key")" = Z8X33.ScrambledFile
check "Z8X33 opens them with the file queued" \
  test "$(default_value "$progid_key\\shell\\open\\command")" = "\"$windows_program\" \"%1\""
check "they show the scrambled file's icon" test "$(default_value "$progid_key\\DefaultIcon")" = "$windows_program,-129"
check "the installer names the file type in English for an English user" \
  test "$(default_value "$progid_key")" = "Z8X33 scrambled file"
check "the Send to menu offers Z8X33" grep -a -q -i -F "$windows_program" <(strings -a "$send_to" 2>/dev/null)
verb_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
file_verb='HKCU\Software\Classes\*\shell\Z8X33' folder_verb='HKCU\Software\Classes\Directory\shell\Z8X33'
drop_target_clsid=$(sed -n 's/^set(Z8X_DROP_TARGET_CLSID "\(.*\)")$/\1/p' "$root/cmake/ReleaseInfo.cmake")
drop_target_key="HKCU\\Software\\Classes\\CLSID\\$drop_target_clsid"
check "the drop target's class is known ($drop_target_clsid)" test -n "$drop_target_clsid"
for verb in "$file_verb" "$folder_verb"; do
  check "Explorer's menu offers Z8X33 at $verb, in English for an English user" \
    test "$(verb_value "$verb" MUIVerb)" = "Scramble or restore with Z8X33"
  check "$verb shows the program's icon" test "$(verb_value "$verb" Icon)" = "$windows_program,0"
  check "$verb stays offered for a selection of any size" test "$(verb_value "$verb" MultiSelectModel)" = Player
  check "$verb starts Z8X33 with the path after --" \
    test "$(default_value "$verb\\command")" = "\"$windows_program\" -- \"%1\""
  check "$verb drops the whole selection on Z8X33's class" test "$(verb_value "$verb\\DropTarget" CLSID)" = "$drop_target_clsid"
done
check "Z8X33.exe serves that class for this user, started by COM" \
  test "$(default_value "$drop_target_key\\LocalServer32")" = "\"$windows_program\""

# A Wine started before the virtual display would not reach it.
wineserver -w
xvfb-run -a -s '-screen 0 1280x800x24' "$here/close-window.sh" Z8X33 wine "$program_folder/Z8X33.exe" > "$work/window.log" 2>&1
window_status=$?
check "the installed Z8X33.exe opens its window and closes on Esc with status 0" test "$window_status" -eq 0 \
  || sed 's/^/  window: /' "$work/window.log"
check "the installed z8x33-cli.exe --version prints $version" \
  test "$(wine "$program_folder/z8x33-cli.exe" --version 2>/dev/null | tr -d '\r')" = "z8x33-cli $version"

# The uninstaller copies itself elsewhere and returns at once: wait for Wine.
wineserver -w
wine "$program_folder/Uninstall.exe" /S
wineserver -w
check "the uninstaller removed the program's folder" test ! -e "$program_folder"
check "the uninstaller removed the shortcut" test ! -e "$shortcut"
check "the uninstaller removed the Apps & features entry" sh -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the uninstaller removed the .z8x association" \
  sh -c "! wine reg query '$extension_key' >/dev/null 2>&1 && ! wine reg query '$progid_key' >/dev/null 2>&1"
check "the uninstaller removed the Send to entry" test ! -e "$send_to"
check "the uninstaller removed Explorer's menu entries" \
  sh -c "! wine reg query '$file_verb' >/dev/null 2>&1 && ! wine reg query '$folder_verb' >/dev/null 2>&1"
check "the uninstaller removed the drop target's class" sh -c "! wine reg query '$drop_target_key' >/dev/null 2>&1"
# Nothing of ours anywhere in the user's classes (the system's cache of
# program names aside).
wine reg query 'HKCU\Software\Classes' /s 2>/dev/null | tr -d '\r' | grep -v -i muicache |
  grep -i -F -e Z8X33 -e "$drop_target_clsid" > "$work/classes-left"
check "no key or value of Z8X33 is left in the user's classes" test ! -s "$work/classes-left" \
  || sed 's/^/  left: /' "$work/classes-left"
check "the prefix's files are as they were before the install" same_list "$work/prefix.before" <(prefix_files)

# Installed again, with a file of the user's own in the program's folder: the
# uninstaller takes only what the installer put there. This time by a Korean
# user: the installer speaks the user's language (the file type's name is one
# of its texts; the first install ran in the C locale, which Wine reads as English).
LC_ALL=ko_KR.UTF-8 wine "$setup" /S
wineserver -w
# reg prints through the console's code page: Korean needs the Korean one.
korean_default_value() {
  LC_ALL=ko_KR.UTF-8 wine reg query "$1" /ve 2>/dev/null | iconv -f CP949 -t UTF-8 | tr -d '\r' |
    sed -n 's/^ *([^)]*) *REG_[A-Z_]* *//p'
}
check "the installer names the file type in Korean for a Korean user" \
  test "$(korean_default_value "$progid_key")" = "Z8X33 변조 파일"
check "and Explorer's menu entry in Korean" \
  test "$(LC_ALL=ko_KR.UTF-8 wine reg query "$file_verb" /v MUIVerb 2>/dev/null | iconv -f CP949 -t UTF-8 | tr -d '\r' |
    sed -n 's/^ *MUIVerb *REG_[A-Z_]* *//p')" = "Z8X33로 변환"
echo "my notes" > "$program_folder/notes.txt"
wine "$program_folder/Uninstall.exe" /S
wineserver -w
check "the uninstaller leaves a file the user put in the program's folder" \
  same_list <(echo notes.txt) <(ls -1 "$program_folder" 2>/dev/null)

# Over an older version, and with Z8X33 running.
if [ -n "$nsi" ] && [ -f "$nsi" ]; then
  older=$work/Z8X33-0.9.0.0-setup.exe
  makensis -V2 -INPUTCHARSET UTF8 -DZ8X_VERSION=0.9.0.0 "-DZ8X_OUTFILE=$older" "$nsi" > "$work/makensis.log" 2>&1
  check "an installer of an older version number builds from $(basename "$nsi")" test -f "$older" \
    || sed 's/^/  makensis: /' "$work/makensis.log"
  rm -rf "$program_folder"
  wineserver -w
  xvfb-run -a -s '-screen 0 1280x800x24' bash "$here/check-windows-running.sh" \
    "$root" "$setup" "$older" "$work/zip" "$program_folder"
  [ $? -eq 0 ] || failures=$((failures + 1))
else
  echo "SKIPPED: the installer over an older version and over a running Z8X33: no installer script (the mingw tree's installer.nsi) was given"
fi

finish "Windows packages"
