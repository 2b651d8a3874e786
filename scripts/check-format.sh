#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from .clang-format.
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.hpp' '*.cpp' '*.cc' 2>/dev/null ||
  find src app tests bench fuzz tools -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc')
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files differ from .clang-format; run: clang-format -i ${bad[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
