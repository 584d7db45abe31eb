# The start every test of the game in a window shares (sourced): skipped (77) where xvfb-run is missing;
# leaks are left to the headless runs, which share the game's start and teardown, as the desktop libraries
# under SDL (D-Bus among them) keep a few blocks to the end; a work folder removed on exit; fail().
command -v xvfb-run > /dev/null || { echo "xvfb-run missing: skipped"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
