#!/usr/bin/env bash
# Installs the Debian packages the build, the web build, the tests and the tools need; does nothing when all
# are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libjpeg-dev libfreetype-dev fonts-dejavu-core libpng-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  emscripten nodejs chromium
)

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
