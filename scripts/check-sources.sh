#!/usr/bin/env bash
# Fails when a tracked C++ source under src/, tests/, bench/ or fuzz/ is named in no
# CMakeLists.txt or .cmake list beside it (a fuzz target: in fuzz/targets.txt): sources are listed explicitly, so a
# forgotten file would silently not be built.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  name=$(basename "$file")
  found=0
  if [ "$dir" = fuzz ] && grep -qxF -- "${name%.cpp}" fuzz/targets.txt; then found=1; fi
  # The nearest CMakeLists.txt at or above the file's folder names it relative to itself.
  d="$dir"
  while :; do
    if [ -f "$d/CMakeLists.txt" ]; then
      rel="${file#"$d"/}"
      # Its source lists may stand in a .cmake file beside it (src/Sources.cmake).
      if grep -qF -- "$rel" "$d/CMakeLists.txt" "$d"/*.cmake 2>/dev/null; then found=1; fi
      break
    fi
    [ "$d" = "." ] && break
    d=$(dirname "$d")
  done
  if [ "$found" -eq 0 ]; then
    echo "not in any CMakeLists.txt: $file ($name)" >&2
    missing=1
  fi
done < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp')
exit "$missing"
