#!/usr/bin/env bash
# Installs the Debian packages the build, the web build, the tests and the tools need; does nothing when all
# are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libjpeg-dev libsamplerate0-dev libfreetype-dev fonts-dejavu-core fontconfig libpng-dev
  libgtest-dev libbenchmark-dev
  clang
  xvfb xauth valgrind
  # a window manager under the virtual X server, so the desktop window test sees F11 as a player does
  openbox
  emscripten nodejs chromium
  # the packaging checks: desktop entry, metainfo, Flatpak manifest, the Debian package and lintian
  desktop-file-utils appstream python3-yaml debhelper lintian
  # the cross builds that replay the game on other processors
  g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user
)

# The sanitizer runtime must match the clang that is installed (or that the clang package brings).
clang_major() {
  if command -v clang >/dev/null 2>&1; then
    clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]*\)$/\1/p' | head -n 1
  fi
}
major=$(clang_major)
[ -n "$major" ] && packages+=("libclang-rt-$major-dev")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: cannot install as $(id -un); run: apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: failed; run: apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
# A clang installed just now names the runtime it needs.
if [ -z "$major" ] && major=$(clang_major) && [ -n "$major" ] &&
   ! dpkg -s "libclang-rt-$major-dev" 2>/dev/null | grep -q '^Status: install ok installed'; then
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "libclang-rt-$major-dev" ||
    { echo "install-deps: failed; run: apt-get install -y libclang-rt-$major-dev" >&2; exit 1; }
fi
