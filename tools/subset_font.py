#!/usr/bin/env python3
"""Cuts the game's font down to the characters its texts use.

The shipped Japanese font holds some seven thousand glyphs in 2.8 MB; the
game shows a few hundred. The build keeps only the characters found in the
string literals of the files it is given (the scene's JSON, whose comments
are skipped, and the C++ sources, where only string literals count), plus
every printable ASCII character, for numbers and names made at run time.

    subset_font.py --font IN.ttf --out OUT.ttf FILE...

Run by CMake whenever a text or the font changes.
"""

import argparse
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def in_number(text, i):
    """Whether text[i] follows the digits of a number (C++14 digit separators)."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'."):
        j -= 1
    return j < i and text[j].isdigit()


def string_literals(text, path):
    """The contents of every "..." (and C++ raw string) outside comments."""
    out = []
    i, n = 0, len(text)
    cpp = not path.endswith(".json")
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif cpp and c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            if open_paren < 0 or end < 0:
                raise ValueError(f"{path}: unterminated raw string")
            out.append(text[open_paren + 1:end])
            i = end + len(delim) + 2
        elif cpp and c == "'" and in_number(text, i):
            i += 1  # a digit separator, as in 1'000
        elif c == '"' or (cpp and c == "'"):
            j = i + 1
            chars = []
            while j < n and text[j] != c:
                if text.startswith(("\\u", "\\U"), j):
                    digits = 4 if text[j + 1] == "u" else 8
                    chars.append(chr(int(text[j + 2:j + 2 + digits], 16)))
                    j += 1 + digits
                elif text[j] == "\\" and j + 1 < n:
                    j += 1
                    chars.append({"n": "\n", "t": "\t"}.get(text[j], text[j]))
                elif text[j] == "\n":
                    raise ValueError(f"{path}: a string runs past the end of its line")
                else:
                    chars.append(text[j])
                j += 1
            if c == '"':
                # JSON writes a character past U+FFFF as two \u escapes, a surrogate pair.
                out.append("".join(chars).encode("utf-16", "surrogatepass").decode("utf-16"))
            i = j + 1
        else:
            i += 1
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    wanted = {chr(c) for c in range(0x20, 0x7F)}
    for path in args.files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            for literal in string_literals(text, path):
                wanted.update(literal)
        except ValueError as e:
            sys.exit(f"subset_font.py: {e}")
    wanted -= {"\n", "\r", "\t"}

    font = TTFont(args.font)
    cmap = font.getBestCmap()
    missing = sorted(ch for ch in wanted if ord(ch) not in cmap and ord(ch) >= 0x80)
    if missing:
        # The scene test names the texts; here it is enough to say so.
        print(f"subset_font.py: {args.font} has no glyph for {''.join(missing)}", file=sys.stderr)

    # Tables the cut cannot keep (the font's old layout tables) are dropped
    # with a warning each; the game uses none of them.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.name_IDs = ["*"]  # the copyright and licence lines stay with the font
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(ch) for ch in wanted if ord(ch) in cmap])
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    font.save(tmp)
    os.replace(tmp, args.out)
    print(f"font subset: {len(wanted)} characters, {os.path.getsize(args.font)} -> {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
