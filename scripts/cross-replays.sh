#!/usr/bin/env bash
# Builds the game for another processor with Debian's cross compiler and plays every replay under
# qemu-user against the expected logs, on the data a native build generated (tools/data.sha256 pins
# it). The target's libjpeg, libpng and zlib come from Debian through apt with lists of the script's own
# (apt-get download, dpkg -x), so the machine's package architectures stay as they are.
# With --data the resource tools are cross-built too and run under qemu, and the data they make must match
# tools/data.sha256 byte for byte; the replays then play that data.
# Usage: cross-replays.sh ARCH NATIVE_BUILD OUT_DIR [--data]   ARCH: a Debian architecture (arm64, s390x, ...)
set -euo pipefail
arch=$1
native=$(cd "$2" && pwd)
out=$(mkdir -p "$3" && cd "$3" && pwd)
withData=${4:-}
source=$(cd "$(dirname "$0")/.." && pwd)
triplet=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)
cpu=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)
qemu=qemu-${cpu/powerpc64le/ppc64le}
for tool in "$triplet-g++" "$qemu"; do
    command -v "$tool" > /dev/null || { echo "cross: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done
[ -f "$native/data/app0.bin" ] || { echo "cross: no data in $native/data; build korvane_data first"; exit 1; }

# The target's libraries, unpacked into a sysroot of their own.
sysroot=$out/sysroot
if [ ! -f "$sysroot/.complete" ]; then
    rm -rf "$sysroot" "$out/apt" && mkdir -p "$out/apt/lists/partial" "$out/apt/archives/partial" "$sysroot"
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    printf 'deb [arch=%s] http://deb.debian.org/debian %s main\n' "$arch" "$suite" "$arch" "$suite-updates" \
        > "$out/apt/sources.list"
    echo "deb [arch=$arch] http://deb.debian.org/debian-security $suite-security main" >> "$out/apt/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$out/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
                 -o "Dir::State::Lists=$out/apt/lists" -o "Dir::Cache=$out/apt/cache" -o Debug::NoLocking=1
                 -o "APT::Architecture=$arch" -o "APT::Architectures=$arch" -o APT::Sandbox::User=root -q)
    echo "cross: fetching the $arch libraries"
    apt-get "${apt_options[@]}" update > "$out/apt/update.log" 2>&1 || { cat "$out/apt/update.log"; exit 1; }
    (cd "$out/apt/archives" && apt-get "${apt_options[@]}" download libjpeg62-turbo libjpeg62-turbo-dev \
        libpng16-16 libpng-dev zlib1g zlib1g-dev) > "$out/apt/download.log" 2>&1 || { cat "$out/apt/download.log"; exit 1; }
    for deb in "$out"/apt/archives/*.deb; do dpkg -x "$deb" "$sysroot"; done
    touch "$sysroot/.complete"
fi

# The game alone (the tools too with --data, run through qemu), no tests, no window. The target's C library
# comes from the cross compiler's folder; zlib's library lies in /lib, the others in /usr/lib.
libs=$sysroot/usr/lib/$triplet:$sysroot/lib/$triplet
emulator=""
targets=korvane
if [ "$withData" = "--data" ]; then
    emulator="set(CMAKE_CROSSCOMPILING_EMULATOR $qemu -L /usr/$triplet -E LD_LIBRARY_PATH=$libs)"
    targets="korvane korvane_data"
fi
cat > "$out/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $cpu)
set(CMAKE_C_COMPILER $triplet-gcc)
set(CMAKE_CXX_COMPILER $triplet-g++)
set(CMAKE_LIBRARY_ARCHITECTURE $triplet)
set(CMAKE_FIND_ROOT_PATH $sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CXX_FLAGS_INIT "-isystem $sysroot/usr/include/$triplet")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,$libs")
$emulator
TOOLCHAIN
build=$out/build
echo "cross: building the game for $arch"
rm -f "$build/CMakeCache.txt"  # the toolchain's settings count only in a new cache
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$out/toolchain.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF -DKORVANE_WINDOW=OFF -DKORVANE_WERROR=ON > "$out/build.log" 2>&1 ||
    { cat "$out/build.log"; exit 1; }
cmake --build "$build" --target $targets -j "${JOBS:-$(nproc)}" >> "$out/build.log" 2>&1 || { tail -n 60 "$out/build.log"; exit 1; }
data=$native/data
if [ "$withData" = "--data" ]; then
    bash "$source/scripts/check-data.sh" "$build" || exit 1
    data=$build/data
fi

# The replays run the game through qemu.
runner=$out/korvane
cat > "$runner" <<RUNNER
#!/bin/sh
exec $qemu -L /usr/$triplet -E LD_LIBRARY_PATH=$libs $build/korvane --data-dir $data "\$@"
RUNNER
chmod +x "$runner"
[ -x "$build/korvane" ] || { echo "cross: no game was built"; exit 1; }
# Every replay with its expected logs, JOBS at a time; each one's output is kept in OUT_DIR/replays/.
mkdir -p "$out/replays"
rm -f "$out"/replays/*
export runner replay=$source/tests/replays/replay.sh results=$out/replays
for script in "$source"/tests/replays/*.script; do
    [ -f "${script%.script}.log" ] && printf '%s\0' "$script"
done | xargs -0 -r -P "${JOBS:-$(nproc)}" -I{} bash -c \
    'name=$(basename "$1" .script); bash "$replay" "$runner" "$1" > "$results/$name.txt" 2>&1 || touch "$results/$name.failed"' _ {}
passed=0
failed=0
for result in "$out"/replays/*.txt; do
    name=$(basename "$result" .txt)
    if [ -f "$out/replays/$name.failed" ]; then
        failed=$((failed + 1))
        echo "cross $arch: $name failed:"
        cat "$result"
    else
        passed=$((passed + 1))
    fi
done
echo "cross $arch: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
