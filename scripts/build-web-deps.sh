#!/usr/bin/env bash
# Builds the libraries of the web build with emscripten, from Debian's source of the very releases the
# Linux build links: libjpeg (libjpeg-turbo, so both decode the pictures to the same pixels) and
# libsamplerate (the output resampler). Usage: build-web-deps.sh OUT_DIR (leaves OUT_DIR/jpeg and
# OUT_DIR/samplerate, each with include/ and lib/; does nothing for a library that is there).
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
src=$out/src

# The source package of the installed binary package $1 (source package $2), unpacked under $src; prints
# the unpacked directory. The source comes through apt with lists of its own, so the machine's apt set-up
# stays as it is.
fetch_source() {
    local binary=$1 package=$2 version upstream
    version=$(dpkg-query -W -f '${source:Version}' "$binary" 2>/dev/null || true)
    [ -n "$version" ] || { echo "build-web-deps: $binary is not installed (scripts/install-deps.sh)" >&2; exit 1; }
    upstream=${version#*:}
    upstream=${upstream%-*}
    if [ ! -d "$src/$package-$upstream" ]; then
        mkdir -p "$out/apt/lists/partial" "$src"
        local suite apt_options
        suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
        # The installed release may come from the main suite, its updates or its security updates.
        printf 'deb-src http://deb.debian.org/debian %s main\n' "$suite" "$suite-updates" > "$out/apt/sources.list"
        echo "deb-src http://deb.debian.org/debian-security $suite-security main" >> "$out/apt/sources.list"
        apt_options=(-o "Dir::Etc::SourceList=$out/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
                     -o "Dir::State::Lists=$out/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q)
        echo "build-web-deps: fetching the $package $version source" >&2
        if [ ! -f "$out/apt/updated" ]; then
            apt-get "${apt_options[@]}" update > "$out/apt/update.log" 2>&1 || { cat "$out/apt/update.log" >&2; exit 1; }
            touch "$out/apt/updated"
        fi
        (cd "$src" && apt-get "${apt_options[@]}" source --download-only "$package=$version") > "$out/apt/source-$package.log" 2>&1 \
            || { cat "$out/apt/source-$package.log" >&2; exit 1; }
        tar -xf "$(ls "$src/${package}_$upstream.orig.tar."*)" -C "$src"
    fi
    echo "$src/$package-$upstream"
}

if [ ! -f "$out/jpeg/lib/libjpeg.a" ]; then
    dir=$(fetch_source libjpeg62-turbo libjpeg-turbo)
    echo "build-web-deps: building libjpeg with emscripten"
    emcmake cmake -S "$dir" -B "$out/jpeg-build" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 \
        -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DSIZE_T=4 -DWITH_ARITH_ENC=0 -DWITH_ARITH_DEC=0 -DCMAKE_C_FLAGS=-O2 \
        > "$out/jpeg-build.log" 2>&1 || { cat "$out/jpeg-build.log"; exit 1; }
    cmake --build "$out/jpeg-build" --target jpeg-static -j "${JOBS:-$(nproc)}" >> "$out/jpeg-build.log" 2>&1 \
        || { tail -n 40 "$out/jpeg-build.log"; exit 1; }
    mkdir -p "$out/jpeg/include" "$out/jpeg/lib"
    cp "$dir"/{jpeglib.h,jerror.h,jmorecfg.h} "$out/jpeg-build/jconfig.h" "$out/jpeg/include/"
    cp "$out/jpeg-build/libjpeg.a" "$out/jpeg/lib/libjpeg.a"
fi

if [ ! -f "$out/samplerate/lib/libsamplerate.a" ]; then
    dir=$(fetch_source libsamplerate0 libsamplerate)
    echo "build-web-deps: building libsamplerate with emscripten"
    emcmake cmake -S "$dir" -B "$out/samplerate-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF -DLIBSAMPLERATE_EXAMPLES=OFF -DLIBSAMPLERATE_INSTALL=OFF -DCMAKE_C_FLAGS=-O2 \
        > "$out/samplerate-build.log" 2>&1 || { cat "$out/samplerate-build.log"; exit 1; }
    cmake --build "$out/samplerate-build" --target samplerate -j "${JOBS:-$(nproc)}" >> "$out/samplerate-build.log" 2>&1 \
        || { tail -n 40 "$out/samplerate-build.log"; exit 1; }
    mkdir -p "$out/samplerate/include" "$out/samplerate/lib"
    cp "$dir/include/samplerate.h" "$out/samplerate/include/"
    cp "$(find "$out/samplerate-build" -name libsamplerate.a | head -n 1)" "$out/samplerate/lib/libsamplerate.a"
fi
