#!/usr/bin/env bash
# Builds the Bullet libraries the native game links from Debian's source package (bookworm's
# 3.24, the version the browser build uses too) into a prefix, reused while its recipe stays
# the same: $KNOCKABOUT_BULLET_PREFIX (default ~/.cache/knockabout-bullet).
#
# Debian's libbullet is a shared library built with -O2 and position-independent code, so every
# call between Bullet's own functions goes through the procedure linkage table. These are static
# Release builds (-O3) of the same source linked straight into the game: the same results to the
# bit, about 3% fewer instructions a game second and 2% to 5% less wall time.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${KNOCKABOUT_BULLET_PREFIX:-$HOME/.cache/knockabout-bullet}
jobs=${JOBS:-$(nproc)}

# What the prefix holds is named by everything that goes into it.
recipe="bullet-3.24 $(cat scripts/debian-source.sh "$0" | sha256sum | cut -c1-16)"
if [ -f "$prefix/recipe" ] && [ "$(cat "$prefix/recipe")" = "$recipe" ]; then
    exit 0
fi

echo "building Bullet into $prefix"
start=$SECONDS
src="$prefix/src" # where debian-source.sh unpacks
mkdir -p "$src"
# shellcheck source=scripts/debian-source.sh
source scripts/debian-source.sh

fetch_source bullet
tree=$(source_dir bullet)
work="$prefix/build"
rm -rf "$work" "${prefix:?}/lib" "$prefix/include" "$prefix/recipe"
# Bullet's configuration talks a lot; its output is kept in a log and shown if a step fails.
log="$prefix/build.log"
: > "$log"
quietly() {
    if ! "$@" >> "$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "error: building Bullet failed (the whole log: $log)" >&2
        exit 1
    fi
}
quietly cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    "${bullet_cmake_options[@]}"
quietly cmake --build "$work" -j "$jobs" --target "${bullet_targets[@]}"
install_bullet "$work" "$tree"
rm -rf "$work"
echo "$recipe" > "$prefix/recipe"
echo "built Bullet in $((SECONDS - start)) s"
