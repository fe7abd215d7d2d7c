#!/bin/bash
# Builds the libraries the browser build links, from Debian's own source
# packages, with Debian's emscripten: SDL2, FreeType, HarfBuzz, SDL2_ttf,
# SDL2_image (SVG and PNG only, its built-in readers) and SDL2_mixer (WAV
# only). Emscripten's own ports of these fetch sources from the network at
# build time, which our machines cannot reach.
#
#   web/build-deps.sh DEPS JOBS
#
# Sources are unpacked under DEPS/src, everything installs into DEPS/prefix
# as static libraries; DEPS/stamp-NAME marks a library as built, so a second
# run builds nothing. The first run adds deb-src lines to apt's sources if
# there are none (as root, or with sudo).
set -euo pipefail

deps=$(realpath -m "$1")
jobs=${2:-2}
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Our prefix is searched as well as emscripten's sysroot: its toolchain file
# confines find_package and find_library to the roots it is given.
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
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

# build NAME SOURCE-PACKAGE CMAKE-OPTIONS...
build()
{
    local name=$1 package=$2
    shift 2
    [ -e "$deps/stamp-$name" ] && return 0
    local started=$SECONDS
    echo "web deps: $name (from Debian's $package)"
    local src
    src=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
    if [ -z "$src" ]; then
        ensure_sources
        (cd "$deps/src" && apt-get source -q "$package" >"$deps/src/$package.log" 2>&1) || {
            echo "web deps: cannot fetch the source of $package (see $deps/src/$package.log)" >&2
            exit 1
        }
        src=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
    fi
    local out=$deps/build-$name log=$deps/build-$name.log
    rm -rf "$out"
    if ! { emcmake cmake -S "$src" -B "$out" "${common[@]}" "$@" &&
           cmake --build "$out" -j "$jobs" &&
           cmake --install "$out"; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "web deps: building $name failed (whole log: $log)" >&2
        exit 1
    fi
    touch "$deps/stamp-$name"
    echo "web deps: $name built in $((SECONDS - started)) s"
}

build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF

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
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
