#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libglib2.0-dev fonts-noto-cjk fonts-nanum
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # The clang + libc++ lane: Debian 12's default clang 14 comes with a libc++
  # that has no std::jthread or std::stop_token yet; its clang 19 has both.
  clang-19 libc++-19-dev libc++abi-19-dev
  # The tree's format (checked by the tests) and the linter contributors run.
  clang-format clang-tidy
  wine wine64 xvfb xauth xdotool xclip icoutils imagemagick
  util-linux bsdextrautils time groff-base man-db
  dbus-daemon
  nsis lintian appstream desktop-file-utils unzip python3
  debhelper devscripts dpkg-dev fakeroot librsvg2-bin
  shared-mime-info xdg-utils libfile-mimeinfo-perl
  python3-fusepy fuse3
  gettext locales python3-pyatspi at-spi2-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The language tests run the programs (and Wine, which reads the user's
# language from these) in an English and a Korean locale.
for locale in en_US ko_KR; do
  if ! locale -a | grep -qx "$locale.utf8"; then
    $sudo sed -i "s/^# *\($locale.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    regenerate=1
  fi
done
if [ -n "${regenerate:-}" ]; then $sudo locale-gen; fi
