#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and checks it: exactly the
# files of package-files.txt (the maker's folder holding only English.lng), the programs'
# library dependencies from dpkg-shlibdeps, a man page that renders without warnings.
# Usage: check_package.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1
expected=$2
if [ ! -x "$build/bin/veltrano" ] || [ ! -f "$build/data/PX40213-main-window.png" ]; then
  echo "not checked: this build did not make the configurator and its data (a build of the tests only)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/*.deb)
deb=${debs[0]}
echo "built $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sort >"$work/files"
diff -u "$expected" "$work/files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = veltrano ]
depends=$(field Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libc6; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library"; exit 1; }
done
# libcurl is opened by the version check when it first runs; without it the check is off.
grep -q libcurl4 <<<"$(field Recommends)" || { echo "Recommends lacks libcurl4"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
# The programs are stripped of their debugging information.
file "$work/root/usr/bin/veltrano" | grep -q ', stripped'
warnings=$(MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/veltrano-cli.1.gz" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man page warnings:"
  echo "$warnings"
  exit 1
fi
echo "package ok"
