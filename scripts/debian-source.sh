# shellcheck shell=bash disable=SC2154 # $prefix and $src are the caller's
# Sourced by the scripts that build libraries from Debian's source packages. The caller sets
# $prefix (where its package lists live) and $src (where the sources unpack).

# A deb-src entry for one suite and package lists of this script's own, under the prefix, so the
# system's apt setup is untouched; prints the apt options that use them.
source_lists() {
    local suite=$1 lists="$prefix/apt-lists-$1" sources="$prefix/deb-src-$1.sources"
    if [ ! -d "$lists" ]; then
        cat > "$sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        mkdir -p "$lists/partial"
        apt-get update -qq -o Dir::Etc::sourcelist="$sources" -o Dir::Etc::sourceparts=- \
            -o Dir::State::Lists="$lists" -o APT::Sandbox::User=root >&2
    fi
    echo "-o Dir::Etc::sourcelist=$sources -o Dir::Etc::sourceparts=- -o Dir::State::Lists=$lists" \
         "-o APT::Sandbox::User=root"
}

# Fetches and unpacks one of bookworm's source packages (patches applied) into its own folder.
fetch_source() {
    local package=$1 options
    [ -f "$src/$package/.fetched" ] && return
    options=$(source_lists bookworm)
    rm -rf "${src:?}/$package" && mkdir -p "$src/$package"
    # shellcheck disable=SC2086 # the options are words
    if ! (cd "$src/$package" && apt-get source -qq $options "$package" >/dev/null); then
        echo "error: cannot fetch Debian's source package '$package' (apt-get source failed above)" >&2
        exit 1
    fi
    touch "$src/$package/.fetched"
}

# The unpacked tree of a fetched source package.
source_dir() {
    find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Copies the Bullet libraries the game links (bullet_targets), built in $1 from the tree $2, and
# Bullet's headers into the prefix.
install_bullet() {
    local build=$1 tree=$2 target
    mkdir -p "$prefix/lib" "$prefix/include/bullet"
    for target in "${bullet_targets[@]}"; do
        find "$build" -name "lib$target.a" -exec cp {} "$prefix/lib/" \;
    done
    (cd "$tree/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# shellcheck disable=SC2034 # used by the scripts that source this one
# Bullet's CMake options for just the rigid-body dynamics, collision and linear-math libraries.
bullet_cmake_options=(-DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=OFF)
# shellcheck disable=SC2034
bullet_targets=(BulletDynamics BulletCollision LinearMath)
