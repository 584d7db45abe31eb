#!/usr/bin/env bash
# Installs the build with DESTDIR into a scratch root and checks what lies there: exactly the game, the
# generated files of tools/data.sha256 (no save record or lock a run from the build tree may have left),
# the desktop entry, icons and metainfo under the application's id, the man page when there is one, and the
# licence and notice; nothing is built or installed from the network. Then the installed game plays and
# saves, as root and as an unprivileged user (or only as this user when not root): its record lands in
# the user's XDG data directory and nothing under the prefix changes.
set -uo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
id=io.github.korvane.Korvane
prefix=/usr/local
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
root=$work/root
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "install"; }
grep -qiE 'Built target|Building|apt-get' "$work/install.log" && { cat "$work/install.log"; fail "the install built or fetched"; }
installed=$root$prefix

# What must be there, and nothing else.
{
    echo bin/korvane
    sed -n 's#^[0-9a-f]*  data/#share/korvane/#p; s#^[0-9a-f]*  icons/#share/icons/#p' "$source/tools/data.sha256"
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    echo share/licenses/korvane/LICENSE
    echo share/licenses/korvane/NOTICE
    [ -f "$source/doc/korvane.6" ] && echo share/man/man6/korvane.6
} | LC_ALL=C sort > "$work/expected.txt"
(cd "$installed" && find . -type f -o -type l) | sed 's#^\./##' | LC_ALL=C sort > "$work/found.txt"
diff -u "$work/expected.txt" "$work/found.txt" || fail "the installed files differ from the list above"
# The data is the build's, byte for byte, as the manifest names it.
(cd "$installed" && sed -n 's#  data/#  share/korvane/#p' "$source/tools/data.sha256" | sha256sum --quiet -c -) ||
    fail "the installed data differs from tools/data.sha256"

entry="$installed/share/applications/$id.desktop"
for key in "Name=Korvane" "Exec=korvane" "Icon=$id" "Type=Application"; do
    grep -qx "$key" "$entry" || fail "the desktop entry lacks $key"
done
for size in 16 22 24 32 48 64 128 256; do
    icon="$installed/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "no PNG icon of $size"
    # The PNG header's width and height.
    [ "$(od -An -tu1 -j 16 -N 8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')" = "$size $size" ] ||
        fail "the $size icon has another size"
done

# Every file and folder under the prefix with its contents and times, to see that a run changed nothing.
snapshot() { (cd "$installed" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
snapshot > "$work/before.txt"

# Plays a short headless game as the given user (none: this one) with HOME set to home; the record must
# be saved in the XDG data directory (XDG_DATA_HOME when given, else ~/.local/share).
play_as() {
    local user=$1 home=$2 xdg=$3 expect=$4
    mkdir -p "$home"
    [ -n "$user" ] && chown "$user" "$home"
    local env=(env -i PATH=/usr/bin:/bin HOME="$home")
    [ -n "$xdg" ] && env+=(XDG_DATA_HOME="$xdg")
    local as=()
    [ -n "$user" ] && as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
    (cd "$home" && "${as[@]}" "${env[@]}" "$installed/bin/korvane" --headless --run-ms 300) > "$work/run.log" 2>&1
    local status=$?
    [ $status -eq 0 ] || { cat "$work/run.log"; fail "the installed game exited $status${user:+ as $user}"; }
    grep -q "Could not open" "$work/run.log" && { cat "$work/run.log"; fail "the installed game misses data"; }
    [ -s "$expect/korvane" ] || { ls -laR "$home"; fail "no saved game in $expect${user:+ as $user}"; }
    snapshot > "$work/after.txt"
    diff -u "$work/before.txt" "$work/after.txt" || fail "the game wrote under its prefix${user:+ as $user}"
}

if [ "$(id -u)" -eq 0 ]; then
    play_as "" "$work/root-home" "" "$work/root-home/.local/share/korvane"
    mkdir -p "$work/xdg"
    play_as "" "$work/root-home" "$work/xdg" "$work/xdg/korvane"
    play_as nobody "$work/user-home" "" "$work/user-home/.local/share/korvane"
    echo "installed layout: the files as listed; played as root and as nobody, saved in the XDG data directory"
else
    play_as "" "$work/user-home" "" "$work/user-home/.local/share/korvane"
    echo "installed layout: the files as listed; played as $(id -un) (root's run needs root), saved in ~/.local/share"
fi
