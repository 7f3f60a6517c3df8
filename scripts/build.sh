#!/usr/bin/env bash
# Installs what is missing, then configures (only when needed) and builds one preset
# (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
case "$preset" in
  dev) dir=build ;;
  release) dir=build-release ;;
  asan-ubsan) dir=build-asan ;;
  *) echo "unknown preset: $preset" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh
# A configured tree regenerates itself when a CMakeLists.txt changes; configure again only
# when it is new or the presets changed.
if [ ! -f "$dir/CMakeCache.txt" ] || [ CMakePresets.json -nt "$dir/CMakeCache.txt" ]; then
  cmake --preset "$preset"
fi
cmake --build --preset "$preset" --parallel "$(nproc)"
