#!/bin/bash
# The windowed figures, one table row each: figure | value | goal | met.
#
#   bench/report_window.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds app/curbside and bench/bench_scene_loads (default build/ci,
# else build/release); RUNS is the number of runs per figure (default 5).
#  - frame rate: the first 20 s of level 1 with the built-in driver at
#    1280x720 on SDL's offscreen driver (Mesa's software renderer here),
#    --uncapped; each run reports its median fps and 99th percentile frame
#    time; the table gives the median over the runs, with min..max.
#  - peak memory: the same 20 s, capped as a player runs it, in a window
#    under Xvfb (xvfb-run), peak resident memory of the process.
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

row() { printf '%-44s | %-28s | %-8s | %s\n' "$1" "$2" "$3" "$4"; }

row figure value goal met
row "--------------------------------------------" "----------------------------" "--------" "---"

PROGRAMS="$TMP/programs"
# Fill the cache as a player's first start does (not measured).
SDL_VIDEODRIVER=offscreen "$GAME" --web-base http://127.0.0.1:9 --level 1 --autoplay --uncapped --seconds 20 \
  --prefs "$TMP/warm.db" --program-cache "$PROGRAMS" >/dev/null 2>&1

# Frame rate, offscreen, uncapped.
: >"$TMP/fps"
: >"$TMP/p99"
for i in $(seq "$RUNS"); do
  out=$(SDL_VIDEODRIVER=offscreen "$GAME" --web-base http://127.0.0.1:9 --level 1 --autoplay --uncapped --seconds 20 \
    --prefs "$TMP/fps$i.db" --program-cache "$PROGRAMS" 2>/dev/null | tail -1)
  echo "$out" | field fps_median >>"$TMP/fps" 2>/dev/null
  echo "$out" | field frame_ms_p99 >>"$TMP/p99" 2>/dev/null
done
fps=$(median <"$TMP/fps")
p99=$(median <"$TMP/p99")
row "offscreen 1280x720 --uncapped, median fps" "$(stats <"$TMP/fps")" ">= 250" "$(met "$fps" '>=' 250)"
row "offscreen 1280x720 --uncapped, p99 frame ms" "$(stats <"$TMP/p99")" "<= 6" "$(met "$p99" '<=' 6)"

if ! command -v xvfb-run >/dev/null; then
  row "Xvfb peak memory, MB" "skipped: no xvfb-run" "<= 120" "no"
  row "20 GamePlay loads, last - second, MB" "skipped: no xvfb-run" "<= 5" "no"
  exit 0
fi

# Peak memory of a windowed level under Xvfb: the first start (nothing kept),
# then the runs.
xvfb_peak() {  # RUN-NAME CACHE-FOLDER: the run's peak in MB on standard output
  xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%M" -o "$TMP/peak$1" \
    "$GAME" --web-base http://127.0.0.1:9 --level 1 --autoplay --seconds 20 --prefs "$TMP/peak$1.db" \
    --program-cache "$2" >/dev/null 2>&1
  python3 -c "print('%.1f' % (int(open('$TMP/peak$1').read().split()[-1]) / 1024))" 2>/dev/null
}
first=$(xvfb_peak first "$TMP/programs-first")
: >"$TMP/peak"
for i in $(seq "$RUNS"); do
  xvfb_peak "$i" "$PROGRAMS" >>"$TMP/peak"
done
peak=$(python3 -c "v=[float(x) for x in open('$TMP/peak').read().split()]; print(max(v) if v else 'nan')")
row "Xvfb peak memory, MB (median, min..max)" "$(stats <"$TMP/peak")" "<= 120" "$(met "$peak" '<=' 120)"
row "  the same, first start (no programs kept)" "${first:-none}" "-" "-"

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
