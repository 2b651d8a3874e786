#!/usr/bin/env bash
# Renders the game's icon at the sizes desktops ask for, from its one source,
# packaging/icons/curbside.svg, into packaging/icons/SIZE/curbside.png (the
# committed PNGs; run this after editing the SVG). Needs rsvg-convert
# (Debian: librsvg2-bin).   usage: tools/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 64 128 256; do
  mkdir -p "$size"
  rsvg-convert --width "$size" --height "$size" curbside.svg --output "$size/curbside.png"
done
