#!/bin/bash
# What a player gets, in bytes, against the aims: the game installed from
# BUILD with its program stripped, and the browser's download from WEB's
# site as web-serve sends it (gzipped).
#
#   bench/sizes.sh [BUILD [WEB]]
set -euo pipefail
build=${1:-build}
web=${2:-build-web}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --strip --prefix "$prefix" >/dev/null
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
bytes=$(find "$prefix" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
program=$(stat -c %s "$prefix/bin/escape")
disk=$(du -sk "$prefix" | cut -f1)
awk -v b="$bytes" -v p="$program" -v d="$disk" -v t="$type" 'BEGIN {
    printf "installed, stripped (%s): %.2f MiB, aim at most 2 MiB: %s (program %.2f MiB; %.2f MiB of disk blocks)\n",
           t, b / 1048576, b <= 2 * 1048576 ? "met" : "NOT met", p / 1048576, d / 1024 }'

site=$web/site
if [ ! -f "$site/escape.wasm" ]; then
    echo "browser download: no site in $site (make web)"
    exit 0
fi
# Every file the site serves, by its gzipped copy where it has one.
sent=0
while IFS= read -r f; do
    [ -f "$f.gz" ] && f=$f.gz
    sent=$((sent + $(stat -c %s "$f")))
done < <(find "$site" -type f ! -name '*.gz')
awk -v s="$sent" 'BEGIN {
    printf "browser download, gzipped: %.2f MB, aim at most 1.5 MB: %s\n", s / 1e6, s <= 1.5e6 ? "met" : "NOT met" }'
