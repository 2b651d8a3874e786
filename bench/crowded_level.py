#!/usr/bin/env python3
"""Writes a data folder whose level 1 is level 1 crowded with about ten times
its objects, for the frame-cost benchmarks of a rich world.

usage: bench/crowded_level.py OUTDIR [--theme countryside|town] [--roads N]

OUTDIR gets links to every file of assets/ but levels/level01.txt, which is
the shipped level 1 (its road, checkpoints, finish and driver's route
unchanged) plus N side roads parallel to it (default 5, alternating sides, 40 m
apart), each with 100 hurdles along its edges, and 100 props (trees,
fences, lamps, buildings, containers, parked cars) between each pair of
roads. The driver's course is the shipped one, so a run drives the same
20 s. Point the game or a benchmark at it with CURBSIDE_DATA_DIR=OUTDIR.
"""
import argparse
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.join(os.path.dirname(here), "assets")

ap = argparse.ArgumentParser()
ap.add_argument("outdir")
ap.add_argument("--theme", default="countryside", choices=["countryside", "town"])
ap.add_argument("--roads", type=int, default=5)
args = ap.parse_args()

out = os.path.abspath(args.outdir)
os.makedirs(os.path.join(out, "levels"), exist_ok=True)
for name in os.listdir(assets):
    if name == "levels":
        continue
    link = os.path.join(out, name)
    if not os.path.lexists(link):
        os.symlink(os.path.join(assets, name), link)
for name in os.listdir(os.path.join(assets, "levels")):
    link = os.path.join(out, "levels", name)
    if name != "level01.txt" and not os.path.lexists(link):
        os.symlink(os.path.join(assets, "levels", name), link)

with open(os.path.join(assets, "levels", "level01.txt")) as f:
    lines = [l.rstrip("\n") for l in f]
lines = [("theme kind=%s" % args.theme) if l.startswith("theme ") else l for l in lines]

extra = ["", "# Crowded: side roads with hurdles, props between them"]
kinds = [("tree", (2.5, 6, 2.5)), ("fence", (0.2, 1.2, 10)), ("lamp", (0.3, 6, 0.3)),
         ("building", (8, 12, 8)), ("container", (2.6, 2.6, 12.2)), ("parkedcar", (1.8, 1.45, 4.3))]
sides = [s * (40 * (1 + i // 2)) for i, s in zip(range(args.roads), [1, -1] * args.roads)]
n = 0
for x in sides:
    extra.append("road pos=%g,-0.25,150 size=12,0.5,300 yaw=0" % x)
    # 100 hurdles on the road's edges, every 3 m, alternating sides: a 7 m
    # lane stays clear.
    for k in range(100):
        hx = x + (4.5 if k % 2 == 0 else -4.5)
        extra.append("hurdle pos=%g,0.5,%g size=2,1,0.6 yaw=0" % (hx, 2 + 3 * k))
    # 100 props in the strip between this road and the next one out.
    out_x = x + (20 if x > 0 else -20)
    for k in range(100):
        kind, size = kinds[k % len(kinds)]
        across = (k * 7) % 3 - 1  # -1, 0, 1
        px = out_x + across * 5.5
        pz = 4 + 3 * k
        extra.append("prop kind=%s pos=%g,0,%g size=%g,%g,%g yaw=0" %
                     (kind, px, pz, size[0], size[1], size[2]))
        n += 1

with open(os.path.join(out, "levels", "level01.txt"), "w") as f:
    f.write("\n".join(lines + extra) + "\n")
print(os.path.join(out, "levels", "level01.txt"))
