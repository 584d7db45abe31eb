#!/usr/bin/env bash
# Builds libjpeg for the web build with emscripten, from Debian's source of the very libjpeg-turbo release
# the Linux build links, so both decode the pictures to the same pixels. Usage: build-web-deps.sh OUT_DIR
# (leaves OUT_DIR/jpeg/include and OUT_DIR/jpeg/lib/libjpeg.a; does nothing when they are there).
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$out/jpeg
[ -f "$prefix/lib/libjpeg.a" ] && exit 0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

version=$(dpkg-query -W -f '${source:Version}' libjpeg62-turbo 2>/dev/null || true)
[ -n "$version" ] || { echo "build-web-deps: libjpeg62-turbo is not installed (scripts/install-deps.sh)" >&2; exit 1; }
upstream=${version#*:}
upstream=${upstream%-*}

# The source package comes through apt with lists of its own, so the machine's apt set-up stays as it is.
src=$out/src
if [ ! -d "$src/libjpeg-turbo-$upstream" ]; then
    mkdir -p "$out/apt/lists/partial" "$src"
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    # The installed release may come from the main suite, its updates or its security updates.
    printf 'deb-src http://deb.debian.org/debian %s main\n' "$suite" "$suite-updates" > "$out/apt/sources.list"
    echo "deb-src http://deb.debian.org/debian-security $suite-security main" >> "$out/apt/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$out/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
                 -o "Dir::State::Lists=$out/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q)
    echo "build-web-deps: fetching the libjpeg-turbo $version source"
    apt-get "${apt_options[@]}" update > "$out/apt/update.log" 2>&1 || { cat "$out/apt/update.log"; exit 1; }
    (cd "$src" && apt-get "${apt_options[@]}" source --download-only "libjpeg-turbo=$version") > "$out/apt/source.log" 2>&1 \
        || { cat "$out/apt/source.log"; exit 1; }
    tar -xzf "$src/libjpeg-turbo_$upstream.orig.tar.gz" -C "$src"
fi

echo "build-web-deps: building libjpeg with emscripten"
emcmake cmake -S "$src/libjpeg-turbo-$upstream" -B "$out/jpeg-build" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 \
    -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DSIZE_T=4 -DWITH_ARITH_ENC=0 -DWITH_ARITH_DEC=0 -DCMAKE_C_FLAGS=-O2 \
    > "$out/jpeg-build.log" 2>&1 || { cat "$out/jpeg-build.log"; exit 1; }
cmake --build "$out/jpeg-build" --target jpeg-static -j "${JOBS:-$(nproc)}" >> "$out/jpeg-build.log" 2>&1 \
    || { tail -n 40 "$out/jpeg-build.log"; exit 1; }
mkdir -p "$prefix/include" "$prefix/lib"
cp "$src/libjpeg-turbo-$upstream"/{jpeglib.h,jerror.h,jmorecfg.h} "$out/jpeg-build/jconfig.h" "$prefix/include/"
cp "$out/jpeg-build/libjpeg.a" "$prefix/lib/libjpeg.a"
