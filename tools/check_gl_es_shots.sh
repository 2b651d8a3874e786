#!/bin/bash
# Takes a few of the game's screenshots on desktop GL and on OpenGL ES 3.0
# (SDL's offscreen driver) and holds them to each other with
# curbside_shots_compare: at most 3% of the pixels may differ by more than 16
# in a channel. CTest runs it (screenshots_alike_on_gl_and_es);
# scripts/screenshots.sh does the same for the whole set.
#   tools/check_gl_es_shots.sh BUILD_DIR [SHOT,SHOT...]
set -euo pipefail
build=$1
only=${2:-level1_start,main_menu,level_complete}
shots=$build/app/curbside_shots
compare=$build/app/curbside_shots_compare
for tool in "$shots" "$compare"; do
  if [ ! -x "$tool" ]; then
    echo "no $tool: build it first (cmake --build --preset ci)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
# A machine that cannot make one of the two contexts skips the check (77).
for api in gl es; do
  if ! "$shots" "$work/$api" --only "$only" --gl "$api" 2>"$work/$api.err"; then
    cat "$work/$api.err" >&2
    if grep -q "context:" "$work/$api.err"; then
      echo "skipped: no $api context on this machine"
      exit 77
    fi
    exit 1
  fi
done
"$compare" "$work/es" "$work/gl" --tolerance 16 --most 3
