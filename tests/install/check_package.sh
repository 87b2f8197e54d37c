#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and checks it: exactly the
# files of package-files.txt, the programs' library dependencies from dpkg-shlibdeps,
# stripped programs, man pages that render without warnings, and lintian (when installed)
# with no error or warning but those of the overrides file, each with its reason.
# Usage: check_package.sh BUILD_DIR EXPECTED_FILES LINTIAN_OVERRIDES
set -euo pipefail
build=$1
expected=$2
overrides=$3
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
for program in veltrano veltrano-cli; do
  file "$work/root/usr/bin/$program" | grep -q ', stripped' || { echo "$program is not stripped"; exit 1; }
done
for page in veltrano veltrano-cli; do
  for width in 60 120; do
    warnings=$(MANWIDTH=$width man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "man page $page at $width columns:"
      echo "$warnings"
      exit 1
    fi
  done
done

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: not run (scripts/install-deps.sh installs it)"
  echo "package ok"
  exit 0
fi
# Every tag at the level of a warning or above, but those the overrides file names; the file
# holds one "tag [context]" a line, after a comment that says why.
lintian --fail-on none --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || {
  cat "$work/lintian"
  exit 1
}
sed -e '/^#/d' -e '/^[[:space:]]*$/d' "$overrides" >"$work/overridden"
findings=$(sed -n '/^[EW]: /p' "$work/lintian" | while read -r line; do
  tag=${line#*: veltrano*: }
  grep -qxF "$tag" "$work/overridden" || echo "$line"
done)
if [ -n "$findings" ]; then
  echo "lintian:"
  echo "$findings"
  exit 1
fi
echo "lintian: no error or warning ($(wc -l <"$work/overridden") overridden)"
echo "package ok"
