#!/usr/bin/env bash
# Installs the browser build's toolchain (Debian's emscripten, chromium for the tests, the test
# script's Node packages) and builds the C and C++ libraries the game links for WebAssembly from
# Debian's source packages into a prefix, reused when it is already there:
#   $KNOCKABOUT_WEB_PREFIX (default ~/.cache/knockabout-web), one stamp per library and version.
# Emscripten's own ports download their sources at build time, which this build never relies on.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${KNOCKABOUT_WEB_PREFIX:-$HOME/.cache/knockabout-web}
jobs=${JOBS:-$(nproc)}
# Debian's emscripten runs its JavaScript tools with the system node, which needs Debian's modules.
export NODE_PATH=/usr/share/nodejs

# Besides the toolchain: the build's own tools, a native C compiler for the libraries' configure
# steps, the header-only libraries the game includes from /usr/include and the page's fonts, so that
# `make web` works on a machine that never built the native game.
packages=(emscripten chromium nodejs npm dpkg-dev tcl xz-utils procps
          cmake ninja-build gcc libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libstb-dev
          fonts-dejavu-core)
missing=()
for pkg in "${packages[@]}"; do
    # A node from elsewhere (nodesource's) brings its own npm.
    if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
        echo "error: install these packages first: ${missing[*]}" >&2
        exit 1
    fi
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, at the versions of the lockfile.
if [ ! -d web/node_modules/playwright-core ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

mkdir -p "$prefix/src" "$prefix/stamps"
src="$prefix/src"

# shellcheck source=scripts/debian-source.sh
source scripts/debian-source.sh

built() { [ -f "$prefix/stamps/${1/:/-}" ]; }
stamp() { touch "$prefix/stamps/${1/:/-}"; }

emflags="-O2"
# Every library's CMake configuration, cross-compiling into the prefix and finding what is there.
emcmake_configure() {
    local dir=$1
    shift
    emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" "$@" >/dev/null
}

# A library from a Debian source package that builds with CMake: configured with the arguments
# after the package's name, then built and installed into the prefix.
build_cmake_package() {
    local package=$1 dir
    shift
    fetch_source "$package"
    dir=$(source_dir "$package")
    emcmake_configure "$dir" "$@"
    cmake --build "$dir/build-web" -j "$jobs" >/dev/null
    cmake --install "$dir/build-web" >/dev/null
}

# SDL2 with its emscripten video, events and audio back ends; no threads in the page.
build_sdl2() {
    build_cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

# SDL2_mixer without codecs: the game's sounds are synthesised, and it mixes them itself.
build_sdl2_mixer() {
    build_cmake_package libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

# FreeType for SDL2_ttf, with none of its optional compression or shaping libraries.
build_freetype() {
    build_cmake_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
    build_cmake_package libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

# Bullet: only the rigid-body dynamics, collision and linear-math libraries the game links.
build_bullet() {
    fetch_source bullet
    local dir
    dir=$(source_dir bullet)
    emcmake_configure "$dir" "${bullet_cmake_options[@]}"
    cmake --build "$dir/build-web" -j "$jobs" --target "${bullet_targets[@]}" >/dev/null
    install_bullet "$dir/build-web" "$dir"
}

# SQLite from its amalgamation, which the source tree generates with a native build of its tools.
# Without the write-ahead log: a page's file system has no shared memory for it, and SQLite then
# keeps the store in its rollback-journal mode.
build_sqlite() {
    fetch_source sqlite3
    local dir
    dir=$(source_dir sqlite3)
    mkdir -p "$dir/build-native" "$prefix/lib" "$prefix/include"
    (cd "$dir/build-native" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
    emcc $emflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
        -c "$dir/build-native/sqlite3.c" -o "$dir/build-native/sqlite3-web.o"
    rm -f "$prefix/lib/libsqlite3.a"
    emar rcs "$prefix/lib/libsqlite3.a" "$dir/build-native/sqlite3-web.o"
    cp "$dir/build-native/sqlite3.h" "$prefix/include/"
}

# Dear ImGui and its SDL2 and OpenGL 3 back ends (the developer overlay is off in the page, but the
# game links its panels).
build_imgui() {
    fetch_source imgui
    local dir obj
    dir=$(source_dir imgui)
    obj="$dir/build-web"
    mkdir -p "$obj" "$prefix/lib" "$prefix/include/imgui"
    local core=() backends=()
    for file in "$dir"/imgui.cpp "$dir"/imgui_draw.cpp "$dir"/imgui_tables.cpp "$dir"/imgui_widgets.cpp \
                "$dir"/imgui_demo.cpp; do
        [ -f "$file" ] || continue
        em++ $emflags -I"$dir" -c "$file" -o "$obj/$(basename "$file" .cpp).o"
        core+=("$obj/$(basename "$file" .cpp).o")
    done
    for file in "$dir"/backends/imgui_impl_sdl.cpp "$dir"/backends/imgui_impl_sdl2.cpp \
                "$dir"/backends/imgui_impl_opengl3.cpp; do
        [ -f "$file" ] || continue
        em++ $emflags -I"$dir" -I"$prefix/include/SDL2" -c "$file" -o "$obj/$(basename "$file" .cpp).o"
        backends+=("$obj/$(basename "$file" .cpp).o")
    done
    rm -f "$prefix/lib/libimgui.a" "$prefix/lib/libimgui_backends.a"
    emar rcs "$prefix/lib/libimgui.a" "${core[@]}"
    emar rcs "$prefix/lib/libimgui_backends.a" "${backends[@]}"
    cp "$dir"/imgui.h "$dir"/imconfig.h "$dir"/backends/imgui_impl_sdl*.h "$dir"/backends/imgui_impl_opengl3*.h \
        "$prefix/include/imgui/"
}

# Recast, Detour and DetourCrowd, the path agents' libraries. Bookworm's recastnavigation source is
# not on the mirror, and sid's has its .dsc missing there, so this fetches sid's upstream and Debian
# tarballs (apt checks them against sid's Sources index), unpacks them and applies Debian's patches
# the way dpkg-source would. That is Recast 1.6.0; the native build links bookworm's 1.5.1 snapshot,
# whose interface the game uses is the same.
build_recast() {
    local dir="$src/recastnavigation" options
    if [ ! -f "$dir/.fetched" ]; then
        options=$(source_lists sid)
        rm -rf "$dir" && mkdir -p "$dir"
        # shellcheck disable=SC2086 # the options are words
        (cd "$dir" && apt-get source -qq --download-only $options recastnavigation >/dev/null 2>&1) || true
        if ! compgen -G "$dir/recastnavigation_*.orig.tar.*" >/dev/null ||
           ! compgen -G "$dir/recastnavigation_*.debian.tar.*" >/dev/null; then
            echo "error: cannot fetch Debian's source package 'recastnavigation'" >&2
            exit 1
        fi
        (cd "$dir" && tar xf recastnavigation_*.orig.tar.* && cd recastnavigation-* &&
            tar xf ../recastnavigation_*.debian.tar.* &&
            grep -v '^#' debian/patches/series | while read -r patch; do
                [ -n "$patch" ] && patch -p1 -s < "debian/patches/$patch"
            done)
        touch "$dir/.fetched"
    fi
    local tree obj
    tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    obj="$tree/build-web"
    mkdir -p "$obj" "$prefix/lib" "$prefix/include/recastnavigation"
    for part in Recast Detour DetourCrowd; do
        local objects=()
        for file in "$tree/$part"/Source/*.cpp; do
            em++ $emflags -I"$tree/Recast/Include" -I"$tree/Detour/Include" -I"$tree/DetourCrowd/Include" \
                -c "$file" -o "$obj/$(basename "$file" .cpp).o"
            objects+=("$obj/$(basename "$file" .cpp).o")
        done
        rm -f "$prefix/lib/lib$part.a"
        emar rcs "$prefix/lib/lib$part.a" "${objects[@]}"
        cp "$tree/$part"/Include/*.h "$prefix/include/recastnavigation/"
    done
}

# Each library once per version of its recipe; the names on the command line build just those.
libraries=(sdl2:1 sdl2_mixer:1 freetype:1 sdl2_ttf:1 bullet:1 sqlite:1 imgui:1 recast:1)
wanted=("$@")
for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then
        continue
    fi
    if ! built "$entry"; then
        echo "building $name for the web"
        start=$SECONDS
        "build_$name"
        stamp "$entry"
        echo "built $name in $((SECONDS - start)) s"
    fi
done

echo "web libraries ready in $prefix"
