#!/bin/bash
# Takes the game's offscreen screenshots into OUTDIR: the intro (the taxi
# hailed, the drop-off), the menus, the level grid, the car screen, settings,
# levels 1 (at its finish crowd), 3, 5 (at the bay) and 8, the bends of levels
# 3, 5 and 8 and an endless one, the end screens and
# the endless mode on a bridge at 1280x720, level 1 reached through the menus
# (the top banner above the HUD), the HUD of
# level 1, the main menu and the car screen in a portrait (500x700), a 4:3 and a 21:9 window, and four of the
# course shots again with the sun's shadows off (the slow machines' setting);
# then the main set on OpenGL ES 3.0 into OUTDIR/es, compared with the GL set.
#   scripts/screenshots.sh OUTDIR [BUILD_DIR]   (BUILD_DIR defaults to build/ci)
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]" >&2
  exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build/ci}
shots=$build/app/curbside_shots
if [ ! -x "$shots" ]; then
  echo "no $shots: build it first (cmake --build --preset ci --target curbside_shots)" >&2
  exit 1
fi
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The software GL driver would take every core; four are plenty.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
"$shots" "$out"
"$shots" "$out" --size 500x700 --prefix portrait_ --only level1_start,level_failed,main_menu,car_screen,level1_from_menus
"$shots" "$out" --size 960x720 --prefix 4x3_ --only level1_start
"$shots" "$out" --size 1680x720 --prefix 21x9_ --only level1_start,level_complete
# The sun's shadow map is a setting (on by default); these show it off.
"$shots" "$out" --shadows off --prefix noshadows_ --only level1_start,level3_mid_drive,level8,endless_bridge
# The main set again on OpenGL ES 3.0 (what phones have), held to the
# desktop GL pictures: at most 3% of pixels may differ by more than 16.
"$shots" "$out/es" --gl es
"$build/app/curbside_shots_compare" "$out/es" "$out" --tolerance 16 --most 3
echo "screenshots in $out (the ES twins in $out/es)"
