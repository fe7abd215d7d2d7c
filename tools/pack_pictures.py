#!/usr/bin/env python3
"""Packs the game's SVG pictures for shipping: each SOURCE/a/b.svg becomes
OUT/a/b.svgz, gzipped at the best level, and anything else in OUT is
removed, so a picture taken out of the game leaves the build with it.

    pack_pictures.py --source scene/pictures --out BUILD/data/pictures

Run by CMake whenever a picture changes. The pictures stay plain text in the
repository; the game reads either form (engine/src/backend/picture_read.cpp).
The gzip header holds no name and no time, so the same picture packs to the
same bytes.
"""

import argparse
import gzip
import os
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    wanted = set()
    raw = packed = 0
    for folder, _, names in os.walk(args.source):
        for name in sorted(names):
            if not name.endswith(".svg"):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, args.source) + "z"
            dst = os.path.join(args.out, rel)
            wanted.add(os.path.normpath(dst))
            with open(src, "rb") as f:
                data = f.read()
            blob = gzip.compress(data, compresslevel=9, mtime=0)
            raw += len(data)
            packed += len(blob)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            # Written only when it changes, so that what depends on the
            # packed files is not rebuilt for nothing.
            try:
                with open(dst, "rb") as f:
                    same = f.read() == blob
            except OSError:
                same = False
            if not same:
                with open(dst + ".part", "wb") as f:
                    f.write(blob)
                os.replace(dst + ".part", dst)
    if not wanted:
        sys.exit("pack_pictures.py: no .svg pictures under " + args.source)
    for folder, dirs, names in os.walk(args.out, topdown=False):
        for name in names:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in wanted:
                os.remove(path)
        if folder != args.out and not os.listdir(folder):
            os.rmdir(folder)
    print("packed %d pictures: %d bytes to %d" % (len(wanted), raw, packed))


if __name__ == "__main__":
    main()
