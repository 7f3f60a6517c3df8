#!/usr/bin/env bash
# Renders the program's icon data/icons/varo.svg into the PNG sizes the desktop's icon theme
# and the window use. The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (Debian: librsvg2-bin)" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" data/icons/varo.svg -o "data/icons/varo-$size.png"
done
