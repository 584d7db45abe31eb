#!/usr/bin/env bash
# Fails when a source file outside platform/ includes SDL, emscripten or an operating-system header.
set -euo pipefail
root=${1:-.}
cd "$root"

os_headers='SDL|emscripten|unistd\.h|windows\.h|winbase\.h|sys/|pthread\.h|fcntl\.h|dirent\.h|dlfcn\.h|signal\.h|poll\.h|termios\.h|sched\.h|semaphore\.h|X11/|linux/|netinet/|arpa/|netdb\.h|syslog\.h|spawn\.h|mqueue\.h'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${os_headers})"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp')
else
  files=$(find . -path './build*' -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print | sed 's|^\./||')
fi
hits=$(printf '%s\n' "$files" | grep -v '^platform/' | grep -v '^$' | xargs -r grep -n -E "$pattern" || true)
if [ -n "$hits" ]; then
  echo "Only platform/ may include SDL, emscripten or operating-system headers:"
  echo "$hits"
  exit 1
fi
echo "platform boundary: clean"
