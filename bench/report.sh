#!/bin/bash
# Runs the frame-cost benchmarks and prints one table: figure | value | load |
# goal | met (load: the machine's 1-minute load average over the samples).
#
# usage: bench/report.sh [BUILD_DIR] [--runs N] [--before DIR]
#
#   BUILD_DIR  a build folder with bench/ and app/ (default build/ci)
#   --runs N   runs of each measurement (default 5); values are min / median / max
#   --before D the binaries to compare with for the "no figure gets worse"
#              rows: a build folder, or a folder holding curbside and the
#              bench_* programs. Both are measured in the same run, turn about.
#              Without it those rows compare with bench/before.txt.
#
# The level-1 ratio is taken per run: one process measures the game frame and
# the same Bullet world stepped alone, one after the other.
# If bench/report_window.sh exists, its rows (windowed figures) follow.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$root/build/ci"
runs=5
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    -h|--help) sed -n 2,16p "$0"; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done

python3 - "$build" "$runs" "$before" "$here/before.txt" <<'PY'
import json, os, shutil, statistics, subprocess, sys, tempfile, time

# Nothing leaves the machine: every remote address goes to a closed port on
# loopback, refused at once.
NO_WEB = "http://127.0.0.1:9"

build, runs, before, before_file = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def program(folder, name):
    for sub in ("bench", "app", ""):
        p = os.path.join(folder, sub, name)
        if os.path.isfile(p) and os.access(p, os.X_OK):
            return p
    sys.exit(f"report.sh: no {name} under {folder}; build it first (cmake --build --preset ci)")

def bench(folder, name, pattern, min_time=0.5, env=None):
    out = subprocess.run([program(folder, name), f"--benchmark_filter={pattern}",
                          f"--benchmark_min_time={min_time}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True, env=env).stdout
    # "BM_X/iterations:1" answers to "BM_X".
    return {b["name"].split("/")[0]: b for b in json.loads(out)["benchmarks"]}

def timed(cmd):
    """Wall seconds and peak resident MB of one run of cmd."""
    with tempfile.TemporaryDirectory() as d:
        cmd = [c.replace("@PREFS@", os.path.join(d, "p.db")) for c in cmd]
        t0 = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - t0
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"report.sh: {' '.join(cmd)} failed")
        return wall, usage.ru_maxrss / 1024.0

def spread(values, fmt):
    v = sorted(values)
    return f"{fmt(v[0])} / {fmt(statistics.median(v))} / {fmt(v[-1])}"

rows = []
# The machine's 1-minute load average over each figure's samples, shown
# beside it: on a shared machine timings follow the load.
loads = []
def sample_load():
    loads.append(os.getloadavg()[0])
def begin_samples():  # a new measurement: its rows show its own loads
    loads.clear()
    sample_load()
def row(figure, value, goal, met):
    sample_load()
    load = f"{min(loads):.1f}..{max(loads):.1f}"
    rows.append((figure, value, load, goal, "yes" if met else "NO"))

us = lambda x: f"{x:.2f} µs"

# Goal 1: the level-1 frame against the same Bullet world alone.
def level_frames(env=None):
    begin_samples()
    frame, alone, ratio = [], [], []
    for _ in range(runs):
        b = bench(build, "bench_level", "BM_LevelOne(FrameDriving|BulletAlone)$", env=env)
        f = b["BM_LevelOneFrameDriving"]["real_time"]
        a = b["BM_LevelOneBulletAlone"]["real_time"]
        frame.append(f); alone.append(a); ratio.append(f / a)
        sample_load()
    return frame, alone, ratio
frame, alone, ratio = level_frames()
row("level-1 frame, headless, driving (min/median/max)", spread(frame, us), "≤ 5 µs",
    statistics.median(frame) <= 5.0)
row("same Bullet world stepped alone", spread(alone, us), "—", True)
row("level-1 frame / Bullet alone, per run", spread(ratio, lambda x: f"{x:.2f}×"), "≤ 1.5×",
    statistics.median(ratio) <= 1.5)
# The same on level 1 with about ten times its objects (crowded_level.py).
crowded_dir = tempfile.mkdtemp()
subprocess.run([sys.executable, os.path.join(os.path.dirname(before_file), "crowded_level.py"),
                crowded_dir], check=True, stdout=subprocess.DEVNULL)
frame, alone, ratio = level_frames(dict(os.environ, CURBSIDE_DATA_DIR=crowded_dir))
row("crowded level frame, headless, driving", spread(frame, us), "—", True)
row("crowded level, same Bullet world alone", spread(alone, us), "—", True)
row("crowded level frame / Bullet alone, per run", spread(ratio, lambda x: f"{x:.2f}×"), "≤ 2×",
    statistics.median(ratio) <= 2.0)
shutil.rmtree(crowded_dir, ignore_errors=True)

# Goal 2: the engine frame with 1,000 updating components.
begin_samples()
eng = [bench(build, "bench_engine", "BM_FrameWithThousandUpdatingComponents$")
       ["BM_FrameWithThousandUpdatingComponents"]["real_time"] for _ in range(runs)]
row("engine frame, 1,000 updating components", spread(eng, us), "≤ 5 µs",
    statistics.median(eng) <= 5.0)

# Goal 6: no figure gets worse.
def cold_start(folder):
    game = program(folder, "curbside")
    return timed([game, "--web-base", NO_WEB, "--headless", "--frames", "1", "--prefs", "@PREFS@"])[0] * 1000.0

def whole_figures(folder):
    game = program(folder, "curbside")
    level_mem = timed([game, "--web-base", NO_WEB, "--headless", "--level", "1", "--autoplay", "--prefs", "@PREFS@"])[1]
    menu = timed([game, "--web-base", NO_WEB, "--headless", "--autoplay", "--prefs", "@PREFS@", "--seconds", "3600"])[0]
    t0 = time.perf_counter()
    soak = bench(folder, "bench_endless", "BM_EndlessSoak/")["BM_EndlessSoak"]
    soak_wall = time.perf_counter() - t0
    return {"headless peak memory, level 1 autoplay, MB": level_mem,
            "full menu autoplay, wall s": menu,
            "endless soak 100,000 frames, wall s": soak_wall,
            "endless soak peak memory, MB": soak["peak_rss_mb_100k"]}

after, base = {}, {}
# A start takes tens of milliseconds, which a busy machine shifts by as much:
# more samples, turn about with the binaries compared.
COLD = "cold start (--headless --frames 1), ms"
begin_samples()
for _ in range(max(15, 3 * runs)):
    after.setdefault(COLD, []).append(cold_start(build))
    if before:
        base.setdefault(COLD, []).append(cold_start(before))
    sample_load()
for _ in range(runs):
    for k, v in whole_figures(build).items():
        after.setdefault(k, []).append(v)
    if before:
        for k, v in whole_figures(before).items():
            base.setdefault(k, []).append(v)
    sample_load()
if not before and os.path.exists(before_file):
    with open(before_file) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                k, v = line.rsplit("=", 1)
                base[k.strip()] = [float(v)]
# Timings on a shared machine wander by several per cent between runs of
# the same binary (medians are compared, with 10 % for that); memory does
# not (0.5 MB for the allocator's rounding).
for k, values in after.items():
    slack = 1.0 if "MB" in k else 1.10
    was = statistics.median(base[k]) if k in base else float("nan")
    fmt = lambda x: f"{x:.1f}" if "MB" in k else (f"{x:.1f}" if "ms" in k else f"{x:.2f}")
    row(k, spread(values, fmt), f"≤ before {fmt(was)} (+{round((slack - 1) * 100)} % noise)",
        statistics.median(values) <= was * slack + (0.5 if "MB" in k else 0.0))

head = ("figure", "value", "load", "goal", "met")
width = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
print(" | ".join(h.ljust(w) for h, w in zip(head, width)))
print("-|-".join("-" * w for w in width))
for r in rows:
    print(" | ".join(c.ljust(w) for c, w in zip(r, width)))
PY

if [ -x "$here/report_window.sh" ]; then
  REPORT_RUNS="$runs" REPORT_BEFORE="$before" "$here/report_window.sh" "$build"
fi
