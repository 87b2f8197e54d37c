#!/bin/sh
# Writes the package's changelog in Debian's format from the section of VERSION in
# CHANGELOG.md: each paragraph and each item becomes one entry, as plain text wrapped to 78
# columns, signed by the maintainer on the release date.
# Usage: make-debian-changelog.sh CHANGELOG.md VERSION YYYY-MM-DD "NAME <MAIL>" OUTPUT
set -eu
changelog=$1
version=$2
date=$3
maintainer=$4
output=$5

# Noon UTC on the release date, in the form Debian's changelog wants.
stamp=$(LC_ALL=C date -u -R -d "$date 12:00")
awk -v version="$version" -v package=veltrano -v maintainer="$maintainer" -v stamp="$stamp" '
function plain(text) {
    gsub(/\*\*/, "", text)
    gsub(/`/, "", text)
    # A link keeps its text.
    while (match(text, /\[[^]]*\]\([^)]*\)/)) {
        link = substr(text, RSTART, RLENGTH)
        sub(/\]\(.*/, "", link)
        text = substr(text, 1, RSTART - 1) substr(link, 2) substr(text, RSTART + RLENGTH)
    }
    return text
}
function flush(    n, words, i, line) {
    if (entry == "")
        return
    n = split(plain(entry), words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
        if (length(line) + 1 + length(words[i]) > 78 && line != "  *" && line != "   ") {
            print line
            line = "   "
        }
        line = line " " words[i]
    }
    print line
    entry = ""
    entries++
}
/^## / {
    if (inside) { flush(); inside = 0 }
    if ($0 == "## " version) {
        found = 1; inside = 1
        print package " (" version ") unstable; urgency=medium"
        print ""
    }
    next
}
!inside { next }
/^[[:space:]]*$/ { flush(); next }
/^- / { flush(); entry = substr($0, 3); next }
{ sub(/^[[:space:]]+/, ""); entry = entry == "" ? $0 : entry " " $0 }
END {
    if (inside) flush()
    if (!found || entries == 0) {
        print "CHANGELOG.md has no section \"## " version "\" with entries" > "/dev/stderr"
        exit 1
    }
    print ""
    print " -- " maintainer "  " stamp
}' "$changelog" >"$output"
