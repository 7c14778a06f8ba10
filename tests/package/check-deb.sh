#!/usr/bin/env bash
# Checks the Debian package as it stands, before anything installs it: its name,
# control fields, exact file list, lintian, and the desktop entry, AppStream
# metainfo, manual pages and copyright it carries.
# Usage: check-deb.sh REPOSITORY DEB
set -u
root=$1 deb=$2
here=$(dirname "$0")
# shellcheck source=tests/package/checks.sh
source "$here/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(project_version "$root")

check "the package is named z8x33_${version}_amd64.deb" test "$(basename "$deb")" = "z8x33_${version}_amd64.deb"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package is z8x33" test "$(field Package)" = z8x33
check "Version is the project's, $version" test "$(field Version)" = "$version"
check "Architecture is amd64" test "$(field Architecture)" = amd64
depends=$(field Depends)
echo "Depends: $depends"
check "Depends asks for a Korean font" has_text <(echo "$depends") "fonts-noto-cjk | fonts-nanum"
# dpkg-shlibdeps found the libraries the programs link.
echo "$depends" | tr ',|' '\n\n' | awk '{ print $1 }' > "$work/depends"
for library in libqt6widgets6 libqt6core6 libstdc++6 libc6; do
  check "Depends has $library (from the programs' links)" grep -q -x -F "$library" "$work/depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | LC_ALL=C sort > "$work/files"
LC_ALL=C sort "$here/deb-files.txt" > "$work/files.expected"
check "the package holds exactly the expected files" same_list "$work/files.expected" "$work/files"
check "every file is owned by root" sh -c "dpkg-deb -c '$deb' | awk '\$2 != \"root/root\" { bad = 1 } END { exit bad }'"

# Errors and warnings both fail; information tags are left to judgement.
lintian --fail-on error,warning "$deb" > "$work/lintian" 2>&1
lintian_status=$?
sed 's/^/  lintian: /' "$work/lintian"
check "lintian reports no error and no warning" test "$lintian_status" -eq 0

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$share/applications/z8x33.desktop"
metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' | head -n1)
if [ -z "$metainfo" ]; then
  fail "the package has no AppStream metainfo"
else
  check "appstreamcli validate --no-net accepts the metainfo" appstreamcli validate --no-net "$metainfo"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  check "the metainfo launches the packaged desktop entry ($launchable)" test -f "$share/applications/$launchable"
  check "the metainfo's release is $version" has_text "$metainfo" "<release version=\"$version\""
  check "the metainfo has the English and the Korean summary" \
    sh -c "grep -q '<summary>' '$metainfo' && grep -q '<summary xml:lang=\"ko\">' '$metainfo'"
  check "the metainfo shows the repository's screenshot" \
    grep -q -E '<image>https://.*/docs/screenshot-linux\.png</image>' "$metainfo"
  for lang in en ko; do
    check "the metainfo says scrambling is not encryption ($lang)" \
      has_text "$metainfo" "$(cat "$root/packaging/not-encryption.$lang.txt")"
  done
fi

for page in z8x33 z8x33-cli; do
  file=$share/man/man1/$page.1.gz
  if [ -f "$file" ]; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" > "$work/$page.txt" 2> "$work/$page.err"
    check "the manual page of $page renders without a warning" test ! -s "$work/$page.err"
    check "the manual page of $page names its program" grep -q -E "^ +$page " "$work/$page.txt"
  else
    fail "the package has no manual page for $page"
  fi
done

# The copyright file carries the licence word for word.
copyright=$share/doc/z8x33/copyright
sed -n 's/^ //p' "$copyright" | grep -v '^\.$' > "$work/licence.packaged"
sed -n '/^Permission/,$p' "$root/LICENSE" | grep -v '^$' > "$work/licence"
check "the copyright file holds the licence text of LICENSE" same_list "$work/licence" "$work/licence.packaged"
check "the copyright file names the copyright holder" grep -q '^Copyright: .*The Z8X33 authors' "$copyright"

finish "Debian package"
