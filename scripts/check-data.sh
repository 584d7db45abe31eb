#!/usr/bin/env bash
# Checks every generated resource file of a build against the committed manifest tools/data.sha256: the
# data directory and the desktop icons, byte for byte, and no file the manifest does not name (the game's
# own save record and lock, "korvane" and "korvane.*", may lie in the data directory of a build that was
# played). A tool that now writes other bytes shows here; rewrite the manifest on purpose with --update and
# say in the commit why the data changed.
# Usage: check-data.sh BUILD_DIR [--update]
set -euo pipefail
build=$1
update=${2:-}
manifest=$(cd "$(dirname "$0")/.." && pwd)/tools/data.sha256
cd "$build"
[ -d data ] && [ -d icons ] || { echo "FAIL: $build has no data/ or icons/; build korvane_data first"; exit 1; }
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
find data icons -type f ! -path 'data/korvane' ! -path 'data/korvane.*' -print0 | LC_ALL=C sort -z |
    xargs -0 sha256sum > "$actual"
if [ "$update" = "--update" ]; then
    cp "$actual" "$manifest"
    echo "updated $manifest ($(wc -l < "$manifest") files)"
    exit 0
fi
if ! diff -u "$manifest" "$actual"; then
    echo "FAIL: the generated files differ from tools/data.sha256 (above: - expected, + this build)"
    exit 1
fi
echo "data: all $(wc -l < "$manifest") generated files as in tools/data.sha256"
