#!/usr/bin/env bash
# Builds the Debian package from the source tree's files (tracked and new, not ignored) in a scratch copy,
# so nothing is written beside the tree, then runs lintian on it; fails on any lintian error or warning.
# Usage: build-deb.sh OUT_DIR   (leaves OUT_DIR/korvane_VERSION_ARCH.deb and OUT_DIR/lintian.txt)
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
copy=$out/src/korvane-$version
rm -rf "$out/src" && mkdir -p "$copy"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$copy"
echo "deb: building korvane $version"
(cd "$copy" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}") > "$out/build.log" 2>&1 || { tail -n 60 "$out/build.log"; exit 1; }
mv "$out"/src/*.deb "$out"/src/*.buildinfo "$out"/src/*.changes "$out/"
rm -rf "$out/src"
deb=$(ls "$out"/korvane_"$version"_*.deb)
status=0
lintian --fail-on error,warning --display-info "$deb" > "$out/lintian.txt" 2>&1 || status=$?
cat "$out/lintian.txt"
[ $status -eq 0 ] || { echo "FAIL: lintian found errors or warnings in $(basename "$deb")"; exit 1; }
echo "deb: $(basename "$deb") built; lintian reports no errors or warnings"
