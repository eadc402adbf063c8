#!/bin/sh
# Builds SDL2, SDL2_mixer, SDL2_ttf, SDL2_image and freetype for the browser
# from Debian's source packages, once: the result lives in
#   OUT/<key>/prefix   (include/, lib/)
# where <key> is made of the source versions apt offers, of this script (its
# build options) and of the files in scripts/web-libs/NAME/ (*.patch applied
# to the source NAME, other files copied over it), so a new Debian version
# or a changed option or patch builds anew and anything else reuses what is
# there. Prints the prefix on the last line of standard output.
#   scripts/web-libs.sh OUT [JOBS]
# Needs emscripten and a deb-src entry (scripts/install-web-deps.sh).
set -eu

mkdir -p "$1"
OUT=$(cd "$1" && pwd)
JOBS=${2:-$(nproc)}
SOURCES="libsdl2 libsdl2-mixer libsdl2-ttf libsdl2-image freetype"
# Debian's emscripten runs its JavaScript tools with `node`; another node
# than Debian's finds Debian's modules only through this.
export NODE_PATH=/usr/share/nodejs

versions=$(apt-get source --print-uris $SOURCES 2>/dev/null | sed -n "s/^'[^']*' \([^ ]*\)\.dsc .*/\1/p" | sort)
count=$(printf '%s\n' "$versions" | grep -c . || true)
if [ "$count" -ne 5 ]; then
  echo "web-libs: apt offers no source for some of: $SOURCES (is the deb-src entry there? run scripts/install-web-deps.sh)" >&2
  exit 1
fi
PATCHES=$(cd "$(dirname "$0")/web-libs" && pwd)
key=$( (printf '%s\n' "$versions"; cat "$0" "$PATCHES"/*/*) | sha256sum | cut -c1-16)
dir=$OUT/$key
prefix=$dir/prefix
if [ -f "$dir/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-libs: building into $dir:" >&2
printf '  %s\n' $versions >&2
# Other keys are older versions: nothing uses them any more.
if [ -d "$OUT" ]; then
  for old in "$OUT"/*; do [ "$old" = "$dir" ] || rm -rf "$old"; done
fi
rm -rf "$dir"
mkdir -p "$dir/src" "$prefix"
printf '%s\n' "$versions" > "$dir/versions.txt"
( cd "$dir/src" && apt-get source -qq $SOURCES >/dev/null 2>"$dir/src/apt-source.log" ) || {
  cat "$dir/src/apt-source.log" >&2
  exit 1
}
srcdir() { find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# The system-library cache of Debian's emscripten is prebuilt and frozen;
# find_package must see our libraries, not emscripten's downloading ports.
build() {
  name=$1
  shift
  src=$(srcdir "$name")
  echo "web-libs: $name ($(basename "$src"))" >&2
  for p in "$PATCHES/$name"/*.patch; do
    [ -f "$p" ] || continue
    patch -d "$src" -p1 --forward --quiet <"$p" || {
      echo "web-libs: $(basename "$p") does not apply to $(basename "$src")" >&2
      exit 1
    }
  done
  case $name in
    # The modules list freetype's CMake build compiles in.
    freetype) cp "$PATCHES/freetype/ftmodule.h" "$src/include/freetype/config/ftmodule.h" ;;
  esac
  emcmake cmake -S "$src" -B "$dir/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" >"$dir/build-$name.log" 2>&1 &&
    cmake --build "$dir/build/$name" -j"$JOBS" >>"$dir/build-$name.log" 2>&1 &&
    cmake --install "$dir/build/$name" >>"$dir/build-$name.log" 2>&1 || {
    tail -n 40 "$dir/build-$name.log" >&2
    echo "web-libs: $name failed; the whole log is $dir/build-$name.log" >&2
    exit 1
  }
}

# No joystick (and so no game controller database) nor haptic: the game
# reads keys, the mouse, touches and the tilt sensor only. Nor the video
# and audio drivers only asked for by name (the page is the one screen).
# Nor the C library's iconv, whose tables for Chinese, Japanese and Korean
# encodings were the biggest thing in the wasm's data (SDL's own converter
# does the UTF-8, UTF-16, UTF-32 and Latin-1 that SDL and SDL_ttf ask for),
# nor the software renderer: the page draws with WebGL, and a browser
# without it has no game either way. Of the surface blitters only the
# plain conversions stay (what a decoded picture needs to become a
# texture): no blending, scaling or colour-modulating blitters, no
# run-length colour keys, no RGB565 tables, no YUV (SDL_internal.h's own
# switches for a lean SDL).
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
  -DSDL_HIDAPI=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DISKAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF \
  "-DCMAKE_C_FLAGS=-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_BLIT_N_RGB565=0"
# options.patch turns off what only other fonts need (compressed, Mac,
# bitmap, colour, SVG and variable fonts, the Adobe glyph-name list for
# fonts without a Unicode cmap, Type 1 metrics files): the game's font is a plain OpenType font
# with CFF outlines and a cmap, so its glyphs come out the same.
build freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# Music and effects are Ogg Vorbis in the page: no streamed WAV music.
build libsdl2-mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF
# PNG alone (the game's images), through stb_image without libpng;
# png-only.patch drops the JPEG reader SDL_image compiles into stb_image
# whatever its options say.
build libsdl2-image -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

rm -rf "$dir/build" "$dir/src"
touch "$dir/done"
echo "$prefix"
