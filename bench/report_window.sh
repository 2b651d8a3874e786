#!/bin/bash
# The windowed figures, one table row each: figure | value | load | goal | met.
#
#   bench/report_window.sh [BUILD_DIR] [RUNS] [--before DIR]
#
# BUILD_DIR holds app/curbside, bench/curbside_gl_floor and
# bench/bench_scene_loads (default build/ci, else build/release); RUNS is the
# number of runs per figure (default 5, or REPORT_RUNS); --before DIR (or
# REPORT_BEFORE) names a build folder, or a folder holding curbside, to
# measure turn about with this one: each figure then has a "before" row from
# samples taken between this build's. Every figure of the game is taken on
# desktop GL ([gl]) and on OpenGL ES 3.0 ([es], --gl es), as phones have.
#  - level 1: the first 20 s with the built-in driver at 1280x720 on SDL's
#    offscreen driver (Mesa's software renderer here), --uncapped; each run
#    reports its median fps, 99th percentile frame time and median draw calls
#    (the summary line), the main thread's CPU time per drawn frame (from
#    /proc, which a busy machine shifts less than the frame rate) and the
#    run's peak memory;
#  - the crowded level: the same on level 1 with about ten times its objects
#    (bench/crowded_level.py: side roads with hurdles, props between them);
#  - the driver's floor: bench/curbside_gl_floor, one triangle on SDL2 and
#    GL (or ES) in a 1280x720 window under Xvfb for 5 s: its peak resident
#    memory is what SDL, the driver and a window cost;
#  - peak memory: the first 20 s of level 1, capped as a player runs it, in
#    a window under Xvfb (xvfb-run); the goal is the floor of the same API
#    (the median of its runs) + 30 MB; also the first start's (no programs
#    kept);
#  - flat memory: bench_scene_loads under Xvfb, 20 loads of "GamePlay" in
#    one run, resident memory after the last load minus after the second.
# Every value is min / median / max over the runs, with the machine's
# 1-minute load average over those runs beside it: on a shared machine the
# frame rate follows the load. Every run passes --web-base to a closed port
# on loopback: nothing leaves the machine.
# The game keeps its compiled shader programs between starts
# (--program-cache): the runs measure a start with them kept, as every start
# after the first is. One run before them fills a fresh cache.
set -u
cd "$(dirname "$0")/.."
BUILD=""
RUNS=${REPORT_RUNS:-5}
BEFORE=${REPORT_BEFORE:-}
positional=0
while [ $# -gt 0 ]; do
  case "$1" in
    --before) BEFORE="$2"; shift 2 ;;
    -h|--help) sed -n 2,40p "$0"; exit 0 ;;
    *) if [ $positional -eq 0 ]; then BUILD="$1"; else RUNS="$1"; fi
       positional=$((positional + 1)); shift ;;
  esac
done
if [ -z "$BUILD" ]; then
  if [ -x build/ci/app/curbside ]; then BUILD=build/ci; else BUILD=build/release; fi
fi
if [ ! -x "$BUILD/app/curbside" ]; then
  echo "report_window: no $BUILD/app/curbside; build first (cmake --preset ci && cmake --build --preset ci)" >&2
  exit 1
fi
export SDL_AUDIODRIVER=dummy
exec python3 - "$BUILD" "$RUNS" "$BEFORE" "$(pwd)" <<'PY'
import json, os, shutil, statistics, subprocess, sys, tempfile, time

build, runs, before, root = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
NO_WEB = "http://127.0.0.1:9"

def game(folder):
    for sub in ("app", ""):
        p = os.path.join(folder, sub, "curbside")
        if os.path.isfile(p) and os.access(p, os.X_OK):
            return os.path.abspath(p)
    sys.exit(f"report_window: no curbside under {folder}")

tmp = tempfile.mkdtemp()
crowded = os.path.join(tmp, "crowded")
subprocess.run([sys.executable, os.path.join(root, "bench", "crowded_level.py"), crowded],
               check=True, stdout=subprocess.DEVNULL)

APIS = ("gl", "es")

def run(binary, api, data=None, cache=None, extra=(), env_extra=None):
    """One windowed run of level 1; its summary, main-thread CPU ms a drawn
    frame, peak MB and the load averages seen."""
    with tempfile.TemporaryDirectory() as d:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        if data:
            env["CURBSIDE_DATA_DIR"] = data
        if env_extra:
            env.update(env_extra)
        cmd = [binary, "--gl", api, "--web-base", NO_WEB, "--level", "1", "--autoplay", "--uncapped",
               "--seconds", "20", "--prefs", os.path.join(d, "p.db"),
               "--program-cache", cache or os.path.join(d, "programs"), *extra]
        load = [os.getloadavg()[0]]
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        ticks = 0
        stat = f"/proc/{p.pid}/task/{p.pid}/stat"
        while p.poll() is None:
            try:
                with open(stat) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                ticks = int(fields[11]) + int(fields[12])  # utime + stime
            except (OSError, IndexError, ValueError):
                pass
            time.sleep(0.1)
        out = p.stdout.read()
        load.append(os.getloadavg()[0])
        lines = out.decode().strip().splitlines()
        summary = json.loads(lines[-1]) if lines else {}
        frames = max(1, int(summary.get("frames_drawn", 0)))
        hz = os.sysconf("SC_CLK_TCK")
        summary["cpu_ms"] = ticks * 1000.0 / hz / frames
        return summary, load

def peak_mb(cmd, env):  # peak resident MB of one run
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, _, usage = os.wait4(p.pid, 0)
    return usage.ru_maxrss / 1024.0

builds = [("", game(build))] + ([("before: ", game(before))] if before else [])
caches = {}
for label, binary in builds:
    for api in APIS:
        caches[label, api] = os.path.join(tmp, "programs" + str(len(caches)))
        run(binary, api, cache=caches[label, api])  # fills the cache, as a first start does

figures = {}  # (label, api, level) -> list of (summary, load)
for i in range(runs):
    for api in APIS:
        for label, binary in builds:  # turn about
            for level, data in (("level 1", None), ("crowded level", crowded)):
                s, load = run(binary, api, data=data, cache=caches[label, api])
                figures.setdefault((label, api, level), []).append((s, load))

def spread(values, fmt):
    v = sorted(values)
    return f"{fmt(v[0])} / {fmt(statistics.median(v))} / {fmt(v[-1])}" if v else "none"

rows = []
def row(figure, value, load, goal, met):
    rows.append((figure, value, load, goal, met))

for (label, api, level), samples in figures.items():
    loads = [l for _, ls in samples for l in ls]
    load = f"{min(loads):.1f}..{max(loads):.1f}"
    def vals(key):
        return [float(s[key]) for s, _ in samples if key in s]
    fps, p99, calls, cpu = vals("fps_median"), vals("frame_ms_p99"), vals("draw_calls_median"), vals("cpu_ms")
    judge = (lambda ok: ("yes" if ok else "NO")) if not label else (lambda ok: "-")
    med = lambda v: statistics.median(v) if v else float("nan")
    is_level_one = level == "level 1"  # the draw-call goal is level 1's
    level = f"[{api}] {level}"
    row(f"{label}{level}: offscreen 1280x720 median fps", spread(fps, lambda x: f"{x:.0f}"), load,
        ">= 250", judge(med(fps) >= 250))
    row(f"{label}{level}: p99 frame ms", spread(p99, lambda x: f"{x:.2f}"), load, "<= 6",
        judge(med(p99) <= 6))
    if calls:
        row(f"{label}{level}: median draw calls a frame", spread(calls, lambda x: f"{x:.0f}"),
            load, "<= 100" if is_level_one else "-", judge(med(calls) <= 100) if is_level_one else "-")
    row(f"{label}{level}: main-thread CPU ms a drawn frame", spread(cpu, lambda x: f"{x:.2f}"),
        load, "-", "-")

# Offscreen peak memory of level 1 and the crowded level (one run each).
for api in APIS:
    for label, binary in builds:
        for level, data in (("level 1", None), ("crowded level", crowded)):
            with tempfile.TemporaryDirectory() as d:
                env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
                if data:
                    env["CURBSIDE_DATA_DIR"] = data
                l0 = os.getloadavg()[0]
                mb = peak_mb([binary, "--gl", api, "--web-base", NO_WEB, "--level", "1",
                              "--autoplay", "--uncapped", "--seconds", "20", "--prefs",
                              os.path.join(d, "p.db"), "--program-cache", caches[label, api]], env)
                row(f"{label}[{api}] {level}: offscreen peak memory, MB", f"{mb:.1f}",
                    f"{l0:.1f}..{os.getloadavg()[0]:.1f}", "-", "-")

def xvfb_peak(cmd):
    """Peak resident MB of `cmd` in a 1280x720 window under Xvfb, or None."""
    with tempfile.TemporaryDirectory() as e:
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/usr/bin/time", "-f", "%M",
                        "-o", os.path.join(e, "peak"), *cmd],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            return int(open(os.path.join(e, "peak")).read().split()[-1]) / 1024.0
        except (OSError, ValueError, IndexError):
            return None

if shutil.which("xvfb-run"):
    binary = game(build)
    floor_bin = os.path.join(build, "bench", "curbside_gl_floor")
    for api in APIS:
        def level_peak(cache):
            with tempfile.TemporaryDirectory() as d:
                return xvfb_peak([binary, "--gl", api, "--web-base", NO_WEB, "--level", "1",
                                  "--autoplay", "--seconds", "20", "--prefs",
                                  os.path.join(d, "p.db"), "--program-cache", cache])
        floors, loads = [], [os.getloadavg()[0]]
        if os.access(floor_bin, os.X_OK):
            for i in range(runs):
                mb = xvfb_peak([floor_bin, "--gl", api, "--seconds", "5"])
                if mb is not None:
                    floors.append(mb)
        loads.append(os.getloadavg()[0])
        goal = statistics.median(floors) + 30.0 if floors else float("nan")
        row(f"[{api}] one-triangle SDL2 + GL floor, Xvfb MB", spread(floors, lambda x: f"{x:.1f}"),
            f"{min(loads):.1f}..{max(loads):.1f}", "-", "-")
        first = level_peak(os.path.join(tmp, f"programs-first-{api}"))
        samples, loads = [], [os.getloadavg()[0]]
        for i in range(runs):
            mb = level_peak(caches["", api])
            if mb is not None:
                samples.append(mb)
            loads.append(os.getloadavg()[0])
        row(f"[{api}] Xvfb peak memory, MB", spread(samples, lambda x: f"{x:.1f}"),
            f"{min(loads):.1f}..{max(loads):.1f}", f"<= {goal:.1f}",
            "yes" if samples and max(samples) <= goal else "NO")
        row(f"[{api}]   the same, first start (no programs kept)",
            f"{first:.1f}" if first is not None else "none", "-", "-", "-")
    loads_bench = os.path.join(build, "bench", "bench_scene_loads")
    if os.access(loads_bench, os.X_OK):
        growth, loads = [], []
        for i in range(runs):
            loads.append(os.getloadavg()[0])
            out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", loads_bench,
                                  "--benchmark_format=json"], capture_output=True, text=True).stdout
            try:
                growth.append(float(json.loads(out)["benchmarks"][0]["growth_mb"]))
            except (ValueError, KeyError, IndexError):
                pass
            loads.append(os.getloadavg()[0])
        row("20 GamePlay loads, last - second, MB", spread(growth, lambda x: f"{x:.1f}"),
            f"{min(loads):.1f}..{max(loads):.1f}", "<= 5",
            "yes" if growth and max(abs(g) for g in growth) <= 5 else "NO")
else:
    for api in APIS:
        row(f"[{api}] Xvfb peak memory, MB", "skipped: no xvfb-run", "-", "floor + 30", "NO")
    row("20 GamePlay loads, last - second, MB", "skipped: no xvfb-run", "-", "<= 5", "NO")

width = [max(len(r[i]) for r in rows + [("figure", "value (min / median / max)", "load", "goal", "met")]) for i in range(5)]
print(" | ".join(h.ljust(w) for h, w in zip(("figure", "value (min / median / max)", "load", "goal", "met"), width)))
print("-|-".join("-" * w for w in width))
for r in rows:
    print(" | ".join(c.ljust(w) for c, w in zip(r, width)))
shutil.rmtree(tmp, ignore_errors=True)
PY
