#!/usr/bin/env bash
# Installs, from Debian's archive, every package that the build, the configurator and the
# tests need. Idempotent: when everything is present it changes nothing and needs no network.
set -euo pipefail

packages=(
  cmake ninja-build g++     # build (Ninja: starts and tracks the many small steps faster than make)
  lld                       # the linker: faster than the default one for the tests' many executables
  qt6-base-dev              # Qt Core, Gui, Widgets, Network and Test, with the xcb and offscreen platforms
  qt6-svg-dev               # Qt Svg: renders the product icon's SVG into PNG pictures at build time
  qt6-translations-l10n     # Qt's own texts (message box buttons) in the desktop's language
  desktop-file-utils        # desktop-file-validate: the check of the desktop entry
  appstream                 # appstreamcli: the check of the AppStream description
  dpkg-dev file man-db      # cpack -G DEB (dpkg-shlibdeps, file) and the package's man page check
  lintian                   # the package check: Debian's policy checks of the package
  libcurl4-openssl-dev      # the HTTP client of the version check (its header; opened at run time)
  libfontconfig-dev         # the configurator loads the font configuration while Qt starts
  fonts-dejavu-core         # what "Verdana" resolves to on Debian
  iputils-ping              # the echo client's last way for users without ICMP sockets
  poppler-utils             # pdftotext and pdftoppm: the tests and checks read the commissioning sheet
  clang libclang-rt-14-dev  # the sanitizer build and the fuzz harnesses (ASan, UBSan, libFuzzer)
  llvm                      # llvm-symbolizer: sanitizer reports with file and line
  clang-format              # the formatting check
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
