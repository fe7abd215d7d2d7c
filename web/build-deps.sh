#!/bin/bash
# Builds the libraries the browser build links, from Debian's own source
# packages, with Debian's emscripten: SDL2, FreeType, HarfBuzz, SDL2_ttf,
# SDL2_image (SVG and PNG only, its built-in readers), SDL2_mixer (WAV, and
# Ogg Vorbis with its built-in decoder: the game's sounds), zlib and LZ4.
# Emscripten's own ports of these fetch sources from the network at build
# time, which our machines cannot reach.
#
#   web/build-deps.sh DEPS JOBS
#
# Sources are unpacked under DEPS/src, everything installs into DEPS/prefix
# as static libraries; DEPS/stamp-NAME marks a library as built with the
# options it holds, so a second run builds nothing and a changed option
# builds that library again. The first run adds deb-src lines to apt's sources if
# there are none (as root, or with sudo).
set -euo pipefail

deps=$(realpath -m "$1")
jobs=${2:-2}
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Our prefix is searched as well as emscripten's sysroot: its toolchain file
# confines find_package and find_library to the roots it is given.
# Built for size: the libraries are half of the page's download.
common=(-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# apt-get source needs deb-src lines: the machine's own deb lines, as
# deb-src, in a file of their own.
sources_ready=
ensure_sources()
{
    [ -n "$sources_ready" ] && return 0
    sources_ready=1
    grep -rqsE '^(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
    local sudo
    sudo=$([ "$(id -u)" = 0 ] || echo sudo)
    echo "web deps: adding deb-src lines for Debian's source packages"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/escape-web-src.sources >/dev/null
    else
        grep -hE '^deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed 's/^deb/deb-src/' | $sudo tee /etc/apt/sources.list.d/escape-web-src.list >/dev/null
    fi
    $sudo apt-get update -q >/dev/null
}

# The unpacked source of a package, fetched the first time.
source_of()
{
    find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}
fetch()
{
    [ -n "$(source_of "$1")" ] && return 0
    ensure_sources
    (cd "$deps/src" && apt-get source -q "$1" >"$deps/src/$1.log" 2>&1) || {
        echo "web deps: cannot fetch the source of $1 (see $deps/src/$1.log)" >&2
        exit 1
    }
}

# build NAME SOURCE-PACKAGE[/FOLDER-OF-ITS-CMAKELISTS] CMAKE-OPTIONS...
build()
{
    local name=$1 package=${2%%/*} sub=
    [[ $2 == */* ]] && sub=/${2#*/}
    shift 2
    local options="${common[*]} $*"
    [ -e "$deps/stamp-$name" ] && [ "$(cat "$deps/stamp-$name")" = "$options" ] && return 0
    local started=$SECONDS src
    src=$(source_of "$package")
    echo "web deps: $name (from Debian's $package)"
    local out=$deps/build-$name log=$deps/build-$name.log
    rm -rf "$out"
    if ! { emcmake cmake -S "$src$sub" -B "$out" "${common[@]}" "$@" &&
           cmake --build "$out" -j "$jobs" &&
           cmake --install "$out"; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "web deps: building $name failed (whole log: $log)" >&2
        exit 1
    fi
    printf '%s' "$options" >"$deps/stamp-$name"
    echo "web deps: $name built in $((SECONDS - started)) s"
}

# zlib's CMake file names Windows resources that Debian's source leaves out;
# its own configure script builds the static library alone.
build_zlib()
{
    [ -e "$deps/stamp-zlib" ] && return 0
    local started=$SECONDS src log=$deps/build-zlib.log
    src=$(source_of zlib)
    echo "web deps: zlib (from Debian's zlib)"
    if ! (cd "$src" && CFLAGS=-Os emconfigure ./configure --static --prefix="$prefix" &&
          emmake make -j "$jobs" libz.a && emmake make install) >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "web deps: building zlib failed (whole log: $log)" >&2
        exit 1
    fi
    touch "$deps/stamp-zlib"
    echo "web deps: zlib built in $((SECONDS - started)) s"
}

# Fetched one after another (apt is not run twice at once), built below.
for p in sdl2:libsdl2 freetype:freetype harfbuzz:harfbuzz lz4:lz4 zlib:zlib sdl2-ttf:libsdl2-ttf sdl2-image:libsdl2-image \
         sdl2-mixer:libsdl2-mixer; do
    [ -e "$deps/stamp-${p%%:*}" ] || fetch "${p#*:}"
done

# SDL2's configure takes most of the time, one check after another, each
# linking a small program: the libraries that do not need SDL2 build beside it.
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl2=$!
{
    # The game's pictures are shipped gzipped and inflated as they are read;
    # FreeType inflates with the same zlib, not a copy of its own, whose
    # names would clash with it.
    build_zlib
    build freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    build harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
        -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
    # The picture cache packs its entries with LZ4; the browser keeps no
    # cache, but the engine that links it is the same.
    build lz4 lz4/build/cmake -DLZ4_BUILD_CLI=OFF -DLZ4_BUILD_LEGACY_LZ4C=OFF -DBUILD_STATIC_LIBS=ON
} &
others=$!
wait $sdl2 || { wait $others; exit 1; }
wait $others || exit 1

# The native build's SDL2_ttf shapes with HarfBuzz; so does this one, so the
# two place the glyphs alike.
build sdl2-ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"

off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
build sdl2-image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SAMPLES=OFF "${off[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2"

build sdl2-mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
