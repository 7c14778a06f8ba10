#!/bin/sh
# Checks the resources built into Z8X33.exe with icoutils' wrestool: the dialog
# template, the icon group, the version block and the manifest, all Korean.
# Usage: check_resources.sh Z8X33.exe VERSION
set -u
exe=$1
version=$2  # the project's, as CMake has it
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # description, then a command that succeeds when the check holds
  what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

extract() {  # type name -> raw resource bytes
  wrestool -x -R --type="$1" --name="$2" "$exe"
}

# Little-endian field of a resource file: offset, od type (x2, x4), bytes.
field() {
  od -An -t"$2" -j"$1" -N"$3" -v "$4" | tr -d ' \n'
}

# The texts of a UTF-16 resource, one run of characters a line.
texts() {
  iconv -f UTF-16LE -t UTF-8 "$1" 2>/dev/null | tr '\0' '\n' | grep -a -v '^$'
}

# The value that follows a key in a version block's string table.
version_value() {
  texts "$work/version" | awk -v key="$1" 'found { print; exit } $0 ~ (key "$") { found = 1 }'
}

wrestool -l "$exe" > "$work/list"
check "every resource is Korean (1042)" sh -c "! grep -v -- '--language=1042' '$work/list'"

# Dialog 102: a DIALOGEX header, then the texts.
check "dialog 102 is present" grep -q -- '--type=5 --name=102 ' "$work/list"
extract 5 102 > "$work/dialog"
check "dialog is DIALOGEX" test "$(field 0 x2 4 "$work/dialog")" = "0001ffff"
check "dialog extended style is WS_EX_APPWINDOW" test "$(field 8 x4 4 "$work/dialog")" = "00040000"
# POPUP|VISIBLE|CAPTION|MODALFRAME|SETFONT|FIXEDSYS, and no WS_SYSMENU.
check "dialog style" test "$(field 12 x4 4 "$work/dialog")" = "90c000c8"
check "dialog has nine controls" test "$(field 16 x2 2 "$work/dialog")" = "0009"
check "dialog is 486 x 260" test "$(od -An -tu2 -j22 -N4 -v "$work/dialog" | tr -s ' ')" = " 486 260"
texts "$work/dialog" > "$work/dialog.txt"
for text in Z8X33 "MS Shell Dlg" 닫기 시작 진행상태 진행시간 msctls_progress32 \
    "파일을 드래그 앤 드롭하시고 시작하세요. 같은 폴더에 파일이 만들어집니다." \
    "확장자가 Z8X인 파일은 자동으로 복원되고 확장자가 Z8X가 아닌파일은 변조됩니다" \
    "Z8X는 파일의 앞뒤만 변조하는 방식이 아니기 때문에 더 많은 시간을 필요로합니다"; do
  check "dialog text \"$text\"" grep -a -q -i -F -e "$text" "$work/dialog.txt"
done

# Icon group 128: exactly these thirteen images.
check "icon group 128 is present" grep -q -- '--type=14 --name=128 ' "$work/list"
wrestool -x --type=14 --name=128 "$exe" > "$work/icon.ico"
icotool -l "$work/icon.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/' \
  | sort > "$work/icons"
printf '%s\n' 48x48@4 32x32@4 24x24@4 16x16@4 48x48@8 32x32@8 24x24@8 16x16@8 \
  256x256@32 48x48@32 32x32@32 24x24@32 16x16@32 | sort > "$work/icons.expected"
check "icon group holds the thirteen images" cmp -s "$work/icons" "$work/icons.expected"

# Version block: the fixed versions, then the strings.
check "version block is present" grep -q -- '--type=16 --name=1 ' "$work/list"
extract 16 1 > "$work/version"
od -An -tx4 -v "$work/version" | tr -s ' ' '\n' | grep -A5 '^feef04bd$' | tail -n4 | tr '\n' ' ' > "$work/fixed"
# The fixed versions are four 16-bit parts, two to a 32-bit word, high part first.
fixed_expected=$(echo "$version" | awk -F. '{ v = sprintf("%04x%04x %04x%04x ", $1, $2, $3, $4); printf "%s%s", v, v }')
check "file and product version $version" test "$(cat "$work/fixed")" = "$fixed_expected"
for pair in FileDescription=Z8X33 InternalName=Z8X33.exe OriginalFilename=Z8X33.exe \
    FileVersion="$version" ProductVersion="$version"; do
  check "version string $pair" test "$(version_value "${pair%%=*}")" = "${pair#*=}"
done

# Manifest.
check "manifest is present" grep -q -- '--type=24 --name=1 ' "$work/list"
extract 24 1 > "$work/manifest"
check "manifest asks for asInvoker without UI access" \
  grep -q 'requestedExecutionLevel level="asInvoker" uiAccess="false"' "$work/manifest"
check "manifest declares dpiAware per monitor" grep -q '<dpiAware[^>]*>true/pm</dpiAware>' "$work/manifest"
check "manifest declares dpiAwareness PerMonitorV2, then PerMonitor" \
  grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$work/manifest"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  check "manifest names supported OS $os" grep -q "<supportedOS Id=\"{$os}\"/>" "$work/manifest"
done
check "manifest is well-formed XML" python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/manifest"
check "manifest declares longPathAware" grep -q '<longPathAware[^>]*>true</longPathAware>' "$work/manifest"
check "manifest depends on common controls 6" \
  sh -c "tr -s ' \n' ' ' < '$work/manifest' | grep -q 'name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"'"

if [ "$failures" -ne 0 ]; then
  echo "$failures resource check(s) failed"
  exit 1
fi
echo "all resource checks passed"
