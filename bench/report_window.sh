#!/bin/bash
# The windowed figures, one table row each: figure | value | goal | met.
#
#   bench/report_window.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds app/curbside, bench/curbside_gl_floor and
# bench/bench_scene_loads (default build/ci, else build/release); RUNS is the
# number of runs per figure (default 5). Every figure of the game is taken on
# desktop GL ([gl]) and on OpenGL ES 3.0 ([es], --gl es), as phones have.
#  - frame rate: the first 20 s of level 1 with the built-in driver at
#    1280x720 on SDL's offscreen driver (Mesa's software renderer here),
#    --uncapped; each run reports its median fps and 99th percentile frame
#    time; the table gives the median over the runs, with min..max.
#  - the driver's floor: bench/curbside_gl_floor, one triangle on SDL2 and
#    GL (or ES) in a 1280x720 window under Xvfb, 60 frames a second for 5 s:
#    its peak resident memory is what SDL, the driver and a window cost.
#  - peak memory: the same 20 s of level 1, capped as a player runs it, in a
#    window under Xvfb (xvfb-run), peak resident memory of the process; the
#    goal is the floor of the same API (the median of its runs) + 30 MB.
#  - flat memory: bench_scene_loads under Xvfb, 20 loads of "GamePlay" in
#    one run, resident memory after the last load minus after the second.
# The game keeps its compiled shader programs between starts
# (--program-cache): the runs measure a start with them kept, as every start
# after the first is. One run before them fills a fresh cache; its peak is
# the first start's row.
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-}
if [ -z "$BUILD" ]; then
  if [ -x build/ci/app/curbside ]; then BUILD=build/ci; else BUILD=build/release; fi
fi
RUNS=${2:-5}
GAME=$BUILD/app/curbside
LOADS=$BUILD/bench/bench_scene_loads
FLOOR=$BUILD/bench/curbside_gl_floor
if [ ! -x "$GAME" ]; then
  echo "report_window: no $GAME; build first (cmake --preset ci && cmake --build --preset ci)" >&2
  exit 1
fi
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SDL_AUDIODRIVER=dummy

# One value from a run's JSON summary line.
field() { python3 -c "import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1])['$1'])"; }
# min, median and max of numbers on standard input, one a line.
stats() {
  python3 -c "
import sys, statistics
v = sorted(float(x) for x in sys.stdin.read().split())
print(f'{statistics.median(v):.1f} ({v[0]:.1f}..{v[-1]:.1f}, {len(v)} runs)' if v else 'none')"
}
median() { python3 -c "import sys,statistics; v=[float(x) for x in sys.stdin.read().split()]; print(statistics.median(v) if v else 'nan')"; }
met() { python3 -c "import sys; v=float('$1'); print('yes' if v $2 $3 else 'no')" 2>/dev/null || echo no; }

row() { printf '%-50s | %-28s | %-10s | %s\n' "$1" "$2" "$3" "$4"; }

row figure value goal met
row "--------------------------------------------------" "----------------------------" "----------" "---"

# Frame rate, offscreen, uncapped, on one API.
frame_rate() {  # API
  local api=$1 programs="$TMP/programs-$1"
  # Fill the cache as a player's first start does (not measured).
  SDL_VIDEODRIVER=offscreen "$GAME" --gl "$api" --web-base http://127.0.0.1:9 --level 1 --autoplay \
    --uncapped --seconds 20 --prefs "$TMP/warm-$api.db" --program-cache "$programs" >/dev/null 2>&1
  : >"$TMP/fps-$api"
  : >"$TMP/p99-$api"
  for i in $(seq "$RUNS"); do
    out=$(SDL_VIDEODRIVER=offscreen "$GAME" --gl "$api" --web-base http://127.0.0.1:9 --level 1 \
      --autoplay --uncapped --seconds 20 --prefs "$TMP/fps-$api$i.db" --program-cache "$programs" \
      2>/dev/null | tail -1)
    echo "$out" | field fps_median >>"$TMP/fps-$api" 2>/dev/null
    echo "$out" | field frame_ms_p99 >>"$TMP/p99-$api" 2>/dev/null
  done
  local fps p99
  fps=$(median <"$TMP/fps-$api")
  p99=$(median <"$TMP/p99-$api")
  row "[$api] offscreen 1280x720 --uncapped, median fps" "$(stats <"$TMP/fps-$api")" ">= 250" \
    "$(met "$fps" '>=' 250)"
  row "[$api] offscreen 1280x720 --uncapped, p99 ms" "$(stats <"$TMP/p99-$api")" "<= 6" \
    "$(met "$p99" '<=' 6)"
}
frame_rate gl
frame_rate es

if ! command -v xvfb-run >/dev/null; then
  for api in gl es; do
    row "[$api] Xvfb peak memory, MB" "skipped: no xvfb-run" "floor + 30" "no"
  done
  row "20 GamePlay loads, last - second, MB" "skipped: no xvfb-run" "<= 5" "no"
  exit 0
fi

# Peak resident memory (MB, standard output) of a program run under Xvfb.
xvfb_peak() {  # RUN-NAME PROGRAM ARGS...
  local name=$1
  shift
  xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%M" -o "$TMP/peak$name" "$@" \
    >/dev/null 2>&1
  python3 -c "print('%.1f' % (int(open('$TMP/peak$name').read().split()[-1]) / 1024))" 2>/dev/null
}
# The game's 20 s of level 1, windowed and capped.
game_peak() {  # API RUN-NAME CACHE-FOLDER
  xvfb_peak "$1-$2" "$GAME" --gl "$1" --web-base http://127.0.0.1:9 --level 1 --autoplay \
    --seconds 20 --prefs "$TMP/peak-$1-$2.db" --program-cache "$3"
}

memory() {  # API
  local api=$1 floor first peak
  : >"$TMP/floor-$api"
  if [ -x "$FLOOR" ]; then
    for i in $(seq "$RUNS"); do
      xvfb_peak "floor-$api$i" "$FLOOR" --gl "$api" --seconds 5 >>"$TMP/floor-$api"
    done
  fi
  floor=$(median <"$TMP/floor-$api")
  first=$(game_peak "$api" first "$TMP/programs-first-$api")
  : >"$TMP/peak-$api"
  for i in $(seq "$RUNS"); do
    game_peak "$api" "$i" "$TMP/programs-$api" >>"$TMP/peak-$api"
  done
  peak=$(python3 -c "v=[float(x) for x in open('$TMP/peak-$api').read().split()]; print(max(v) if v else 'nan')")
  local goal
  goal=$(python3 -c "print('%.1f' % ($floor + 30))" 2>/dev/null || echo nan)
  row "[$api] one-triangle SDL2 + GL floor, Xvfb MB" "$(stats <"$TMP/floor-$api")" "-" "-"
  row "[$api] Xvfb peak memory, MB (median, min..max)" "$(stats <"$TMP/peak-$api")" \
    "<= $goal" "$(met "$peak" '<=' "$goal")"
  row "[$api]   the same, first start (no programs kept)" "${first:-none}" "-" "-"
}
memory gl
memory es

# Flatness across scene loads.
if [ -x "$LOADS" ]; then
  : >"$TMP/growth"
  for i in $(seq "$RUNS"); do
    xvfb-run -a -s "-screen 0 1280x720x24" "$LOADS" --benchmark_format=json 2>/dev/null |
      python3 -c "import json,sys; b=json.load(sys.stdin)['benchmarks'][0]; print(b['growth_mb'])" \
        >>"$TMP/growth" 2>/dev/null
  done
  growth=$(python3 -c "v=[abs(float(x)) for x in open('$TMP/growth').read().split()]; print(max(v) if v else 'nan')")
  row "20 GamePlay loads, last - second, MB" "$(stats <"$TMP/growth")" "<= 5" "$(met "$growth" '<=' 5)"
else
  row "20 GamePlay loads, last - second, MB" "skipped: no $LOADS" "<= 5" "no"
fi
