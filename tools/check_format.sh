#!/bin/sh
# Fails, naming each file, when clang-format would change a tracked C++ file
# (the style is .clang-format at the top of the tree).
set -eu
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
bad=0
for f in $(git ls-files '*.cpp' '*.h'); do
    if ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
        echo "not formatted: $f (clang-format -i $f)"
        bad=1
    fi
done
[ "$bad" = 0 ] && echo "check_format: every C++ file is formatted"
exit "$bad"
