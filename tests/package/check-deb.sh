#!/usr/bin/env bash
# Checks the Debian package as it stands, before anything installs it, and
# needs no root: its name, control fields, exact file list, lintian on the
# source and binary packages, the hardening of its programs, the desktop entry,
# AppStream metainfo, manual pages and copyright it carries; then the package
# unpacked into a private folder (dpkg-deb -x) with its programs run from there,
# and its .z8x type and desktop entry tried in a private home.
# Usage: check-deb.sh REPOSITORY DEB CHANGES
set -u
root=$1 deb=$2 changes=$3
here=$(realpath "$(dirname "$0")")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/z8x-deb-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(project_version "$root")
deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)

check "the package is named z8x33_${deb_version}_amd64.deb" test "$(basename "$deb")" = "z8x33_${deb_version}_amd64.deb"
check "debian/changelog packages the project's version $version" test "${deb_version%-*}" = "$version"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package is z8x33" test "$(field Package)" = z8x33
check "Version is $deb_version" test "$(field Version)" = "$deb_version"
check "Architecture is amd64" test "$(field Architecture)" = amd64
depends=$(field Depends)
echo "Depends: $depends"
check "Depends asks for no font (56 MB for a small package)" sh -c "! echo '$depends' | grep -q fonts-"
recommends=$(field Recommends)
check "Recommends a Korean font" has_text <(echo "$recommends") "fonts-noto-cjk | fonts-nanum"
check "Recommends python3-nautilus, which runs the Nautilus menu item" has_text <(echo "$recommends") "python3-nautilus"
# dpkg-shlibdeps found the libraries the programs link.
echo "$depends" | tr ',|' '\n\n' | awk '{ print $1 }' > "$work/depends"
for library in libqt6widgets6 libqt6core6 libstdc++6 libc6; do
  check "Depends has $library (from the programs' links)" grep -q -x -F "$library" "$work/depends"
done
check "the description says scrambling is not encryption" \
  has_text <(field Description | sed 's/^ //' | tr '\n' ' ' | tr -s ' ') "$(cat "$root/packaging/not-encryption.en.txt")"

dpkg-deb -c "$deb" | awk '{ print $6 }' | LC_ALL=C sort > "$work/files"
LC_ALL=C sort "$here/deb-files.txt" > "$work/files.expected"
check "the package holds exactly the expected files" same_list "$work/files.expected" "$work/files"
check "every file is owned by root" sh -c "dpkg-deb -c '$deb' | awk '\$2 != \"root/root\" { bad = 1 } END { exit bad }'"

# Source and binary packages together. Errors and warnings fail; information
# and pedantic tags are shown and kept only with a reason (debian/README.source).
lintian --fail-on error,warning --display-info --pedantic "$changes" > "$work/lintian" 2>&1
lintian_status=$?
sed 's/^/  lintian: /' "$work/lintian"
check "lintian reports no error and no warning on the source and binary packages" test "$lintian_status" -eq 0
sed -n 's/^[IP]: z8x33[^:]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian" | LC_ALL=C sort -u > "$work/lintian-tags"
while read -r tag; do
  check "lintian's $tag is explained in debian/README.source" grep -q -F "$tag" "$root/debian/README.source"
done < "$work/lintian-tags"

dpkg-deb -x "$deb" "$work/root"
check "the package's file-manager menus start z8x33 with exactly the selection" \
  python3 "$here/check-menus.py" "$work/root/usr/share" z8x33
# Control-flow protection cannot show on Debian 12 (its C start files carry no
# CET property), and z8x33 calls no function glibc checks at run time; both
# are explained in debian/README.source.
for program in "z8x33 --nofortify" "z8x33-cli"; do
  read -r name options <<< "$program"
  # shellcheck disable=SC2086
  hardening-check --nocfprotection $options "$work/root/usr/bin/$name" > "$work/hardening-$name" 2>&1
  hardening_status=$?
  check "hardening-check passes for $name (PIE, stack protector, ${options:+no }fortify${options:+ asked}, RELRO, BIND_NOW)" \
    test "$hardening_status" -eq 0 || sed 's/^/  hardening-check: /' "$work/hardening-$name"
done
check "z8x33-cli has glibc's run-time checks (_FORTIFY_SOURCE)" sh -c "nm -D '$work/root/usr/bin/z8x33-cli' | grep -q '_chk@'"
check "no build path is left in the programs" \
  sh -c "! grep -a -q -E '/(build|tmp|work)/[^ ]*z8x33-[0-9]' '$work/root/usr/bin/z8x33' '$work/root/usr/bin/z8x33-cli'"

share=$work/root/usr/share
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$share/applications/z8x33.desktop"
check "the packaged desktop entry starts z8x33 from the PATH" grep -q -x 'Exec=z8x33 %F' "$share/applications/z8x33.desktop"
metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' | head -n1)
if [ -z "$metainfo" ]; then
  fail "the package has no AppStream metainfo"
else
  check "appstreamcli validate --no-net --pedantic accepts the metainfo" appstreamcli validate --no-net --pedantic "$metainfo"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  check "the metainfo launches the packaged desktop entry ($launchable)" test -f "$share/applications/$launchable"
  check "the metainfo's release is $version, with notes" \
    sh -c "grep -q '<release version=\"$version\"' '$metainfo' && grep -q '<li>' '$metainfo'"
  check "the metainfo provides the type application/x-z8x" grep -q '<mediatype>application/x-z8x</mediatype>' "$metainfo"
  check "the metainfo has the English and the Korean summary" \
    sh -c "grep -q '<summary>' '$metainfo' && grep -q '<summary xml:lang=\"ko\">' '$metainfo'"
  read -r width height < <(file -b "$root/docs/screenshot-linux.png" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
  check "the metainfo shows the repository's screenshot, ${width}x${height}" \
    grep -q -E "<image type=\"source\" width=\"$width\" height=\"$height\">https://.*/docs/screenshot-linux\.png</image>" "$metainfo"
  for lang in en ko; do
    check "the metainfo says scrambling is not encryption ($lang)" \
      has_text "$metainfo" "$(cat "$root/packaging/not-encryption.$lang.txt")"
  done
fi

# In every locale, with every warning groff and man have.
for page in z8x33 z8x33-cli; do
  file=$share/man/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "the package has no manual page for $page"
    continue
  fi
  for locale in C C.UTF-8; do
    LC_ALL=$locale MANWIDTH=80 man --warnings=w -l "$file" > "$work/$page.$locale.txt" 2> "$work/$page.$locale.err"
    check "the manual page of $page renders in LC_ALL=$locale without a warning" test ! -s "$work/$page.$locale.err" \
      || sed 's/^/  man: /' "$work/$page.$locale.err"
    check "the manual page of $page names its program (LC_ALL=$locale)" grep -q -E "^ +$page " "$work/$page.$locale.txt"
  done
  check "the manual page of $page shows no empty quotes in the C locale" sh -c "! grep -q '\"\"' '$work/$page.C.txt'"
done

# The copyright file carries the licence word for word.
copyright=$share/doc/z8x33/copyright
sed -n 's/^ //p' "$copyright" | grep -v '^\.$' > "$work/licence.packaged"
sed -n '/^Permission/,$p' "$root/LICENSE" | grep -v '^$' > "$work/licence"
check "the copyright file holds the licence text of LICENSE" same_list "$work/licence" "$work/licence.packaged"
check "the copyright file names the copyright holder" grep -q '^Copyright: .*The Z8X33 authors' "$copyright"

# The programs as unpacked, in a private home: no install needed.
bin=$work/root/usr/bin
home=$work/home
mkdir -p "$home" "$work/trial" "$work/runtime"
chmod 700 "$work/runtime"
in_home() {
  env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP= "$@"
}
check "the unpacked z8x33-cli --version prints $version" test "$("$bin/z8x33-cli" --version 2>&1)" = "z8x33-cli $version"
head -c 70000 /dev/urandom > "$work/trial/보고서.txt"
cp "$work/trial/보고서.txt" "$work/original"
(cd "$work/trial" && "$bin/z8x33-cli" -q 보고서.txt)
check "it scrambles a Korean-named file beside it" \
  sh -c "[ -f '$work/trial/보고서.txt.z8x' ] && ! cmp -s '$work/trial/보고서.txt.z8x' '$work/original'"
rm "$work/trial/보고서.txt"
(cd "$work/trial" && "$bin/z8x33-cli" -q 보고서.txt.z8x)
check "it restores it byte for byte" cmp -s "$work/trial/보고서.txt" "$work/original"
check "its help says scrambling is not encryption" \
  has_text <("$bin/z8x33-cli" --help | tr '\n' ' ' | tr -s ' ') "$(cat "$root/packaging/not-encryption.en.txt")"

# The package's type and desktop entry, registered in the private home as the
# system's triggers would register them.
mkdir -p "$home/.local/share/mime/packages" "$home/.local/share/applications"
cp "$share/mime/packages/z8x33.xml" "$home/.local/share/mime/packages/"
cp "$share/applications/z8x33.desktop" "$home/.local/share/applications/"
update-mime-database "$home/.local/share/mime" > /dev/null 2>&1
update-desktop-database -q "$home/.local/share/applications"
check "its MIME type gives a .z8x file the type application/x-z8x" \
  test "$(in_home xdg-mime query filetype "$work/trial/보고서.txt.z8x" 2>/dev/null)" = application/x-z8x
check "its desktop entry makes Z8X33 the type's default application" \
  test "$(in_home xdg-mime query default application/x-z8x 2>/dev/null)" = z8x33.desktop
check "the type's icon is one the package brings" \
  test -f "$share/icons/hicolor/48x48/mimetypes/$(sed -n 's:.*<icon name="\([^"]*\)"/>.*:\1:p' "$share/mime/packages/z8x33.xml").png"

# The window, unpacked: it opens, and Esc closes it with status 0.
in_home env QT_QPA_PLATFORM=xcb xvfb-run -a "$here/close-window.sh" Z8X33 "$bin/z8x33" > "$work/window.log" 2>&1
window_status=$?
check "the unpacked z8x33 opens its window and closes on Esc with status 0" test "$window_status" -eq 0 \
  || sed 's/^/  window: /' "$work/window.log"

finish "Debian package"
