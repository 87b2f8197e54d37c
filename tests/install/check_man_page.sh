#!/bin/bash
# The man page of veltrano-cli, as veltrano-cli-docs writes it for the package: man renders it
# without a warning, it reflows to the width of the terminal (no line runs past 60 or 120
# columns), and it has the sections a reader looks for and a date.
# Usage: check_man_page.sh VELTRANO_CLI_DOCS
set -uo pipefail
command -v man >/dev/null || { echo "man is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" man 9.9 2031-02-03 >"$work/veltrano-cli.1" || exit 1
failures=0
for width in 60 120; do
  MANWIDTH=$width man --warnings -l "$work/veltrano-cli.1" 2>"$work/warnings" | col -bx >"$work/page"
  if [ -s "$work/warnings" ]; then
    echo "at $width columns man warns:"; cat "$work/warnings"; failures=$((failures + 1))
  fi
  long=0
  while IFS= read -r line; do
    ((${#line} > width)) && { echo "past $width: $line"; long=$((long + 1)); }
  done <"$work/page"
  ((long)) && failures=$((failures + 1))
done
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "EXIT STATUS" FILES ENVIRONMENT EXAMPLES "SEE ALSO"; do
  grep -qx "$section" "$work/page" || { echo "no section $section"; failures=$((failures + 1)); }
done
tail -1 "$work/page" | grep -q 2031-02-03 || { echo "no date in the footer"; failures=$((failures + 1)); }
# Every command has its own part.
for command in build-image check diff discover "dmx export" "dmx import" ping show-image texts update; do
  grep -qx "   $command" "$work/page" || { echo "no part for $command"; failures=$((failures + 1)); }
done
[ $failures -eq 0 ] && echo "man page ok"
exit $((failures > 0))
