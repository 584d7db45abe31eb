#!/usr/bin/env bash
# The files a distribution reads: the desktop entry (desktop-file-validate), the AppStream metainfo
# (appstreamcli validate, offline: its screenshot and home-page URLs are not fetched here), the Flatpak
# manifest (its YAML, as flatpak-builder is not on this machine) and the Debian files, all naming the game
# by the same id and command, and the changelog, metainfo and man page giving the game's own version.
# Usage: metadata.sh SOURCE_DIR VERSION
set -uo pipefail
source=$1
version=$2
id=io.github.korvane.Korvane
fail() { echo "FAIL: $*"; exit 1; }

desktop=$source/assets/desktop/$id.desktop
metainfo=$source/assets/desktop/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $(basename "$desktop")"
report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) ||
    { echo "$report"; fail "appstreamcli rejects $(basename "$metainfo")"; }
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"

python3 - "$source" "$id" "$version" <<'PY' || fail "the metainfo or the Flatpak manifest does not fit"
import sys, xml.etree.ElementTree as ET, yaml, pathlib
source, app, version = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
meta = ET.parse(source / f"assets/desktop/{app}.metainfo.xml").getroot()
assert meta.findtext("id") == app, "metainfo id"
assert meta.findtext("launchable") == f"{app}.desktop", "metainfo launchable"
assert meta.find("provides/binary").text == "korvane", "metainfo binary"
assert len(meta.findall("screenshots/screenshot")) >= 1, "metainfo screenshots"
assert meta.find("content_rating[@type='oars-1.1']") is not None, "metainfo content rating"
assert meta.find("releases/release").get("version") == version, "metainfo's newest release is not " + version
manifest = yaml.safe_load((source / f"flatpak/{app}.yml").read_text())
assert manifest["app-id"] == app, "flatpak app-id"
assert manifest["command"] == "korvane", "flatpak command"
module = manifest["modules"][-1]
assert module["buildsystem"].startswith("cmake"), "flatpak build system"
assert any(o == "-DKORVANE_TESTS=OFF" for o in module["config-opts"]), "flatpak builds tests"
for s in module["sources"]:
    if s["type"] == "dir":
        assert (source / "flatpak" / s["path"] / "CMakeLists.txt").is_file(), "flatpak source dir"
PY

# The Debian files parse, and the package is the game's.
[ "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)" = korvane ] || fail "debian/changelog"
grep -qx "Package: korvane" "$source/debian/control" || fail "debian/control names no korvane package"
[ -x "$source/debian/rules" ] || fail "debian/rules is not executable"
changelog_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "debian/changelog is at $changelog_version, the game at $version"
grep -q "^\.TH KORVANE 6 .*\"korvane $version\"" "$source/doc/korvane.6" || fail "the man page names another version"
echo "packaging metadata: desktop entry, metainfo, Flatpak manifest and Debian files agree on $id"
