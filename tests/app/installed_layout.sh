#!/usr/bin/env bash
# Installs the build into a scratch prefix: the game, its data, the desktop entry naming the game and its
# icon, and the icon in every size the entry's theme lookup may ask for; the man page; the installed game
# finds its data.
set -uo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; fail "install"; }
entry="$prefix/share/applications/korvane.desktop"
[ -f "$entry" ] || fail "no desktop entry"
for key in "Name=Korvane" "Exec=korvane" "Icon=korvane" "Type=Application"; do
    grep -qx "$key" "$entry" || fail "the desktop entry lacks $key"
done
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/korvane.png"
    [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "no PNG icon of $size"
    # The PNG header's width and height.
    [ "$(od -An -tu1 -j 16 -N 8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')" = "$size $size" ] ||
        fail "the $size icon has another size"
done
[ -f "$prefix/share/korvane/icon.bmp" ] || fail "no window icon beside the data"
page="$prefix/share/man/man6/korvane.6"
[ -f "$page" ] || fail "no man page"
for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT; do
    grep -q "^\.SH $section" "$page" || fail "the man page lacks $section"
done
if command -v groff > /dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "the man page does not format cleanly: $warnings"
fi
"$prefix/bin/korvane" --headless --run-ms 200 --save-dir "$prefix" > "$prefix/run.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$prefix/run.log"; fail "the installed game exited $status"; }
grep -q "Could not open" "$prefix/run.log" && { cat "$prefix/run.log"; fail "the installed game misses data"; }
echo "installed layout: ok"
