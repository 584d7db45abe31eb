#!/usr/bin/env bash
# Gives every source file of the tree (tracked or new, not ignored) an SPDX licence line near its top: MIT
# for code, scripts and build files, CC0-1.0 for the AppStream metainfo. Files that have one are left as
# they are, so it can run again after new files arrive. Data (replays, fonts, pictures, help text) carries
# none: LICENSE, NOTICE and debian/copyright cover it. With --check it changes nothing, lists the files
# without a line and fails when there are any (the test suite runs it so).
set -euo pipefail

# All in one function, read whole before it runs: the script gives itself its line too.
main() {
local check=${1:-} missing=0 file licence line after
cd "$(dirname "$0")/.."
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    head -n 5 "$file" | grep -q 'SPDX-License-Identifier:' && continue
    if [ "$check" = "--check" ]; then
        echo "no SPDX-License-Identifier line: $file"
        missing=$((missing + 1))
        continue
    fi
    case "$file" in
        *.metainfo.xml) licence=CC0-1.0 ;;
        *) licence=MIT ;;
    esac
    case "$file" in
        *.cpp | *.h | *.js | *.mjs) line="// SPDX-License-Identifier: $licence" ;;
        *.html | *.xml) line="<!-- SPDX-License-Identifier: $licence -->" ;;
        *) line="# SPDX-License-Identifier: $licence" ;;
    esac
    # A first line that must stay first (#!, <?xml, <!DOCTYPE) keeps its place; the line goes after it.
    case "$(head -n 1 "$file")" in
        '#!'* | '<?xml'* | '<!DOCTYPE'* | '<!doctype'*) after=1 ;;
        *) after=0 ;;
    esac
    awk -v line="$line" -v after="$after" 'NR == after + 1 { print line } { print } END { if (NR < after + 1) print line }' \
        "$file" > "$file.spdx" && cat "$file.spdx" > "$file" && rm "$file.spdx"
    echo "added: $file"
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' \
    '*.sh' '*.js' '*.mjs' '*.html' '*.yml' '*.desktop' '*.metainfo.xml' 'Makefile' '.ci/run' 'debian/rules')
if [ "$check" = "--check" ] && [ "$missing" -gt 0 ]; then
    echo "FAIL: $missing files lack an SPDX line; scripts/add-spdx.sh adds them"
    return 1
fi
}

main "$@"; exit $?
