# Writes assets/levels/level01.txt .. level10.txt: python3 tools/levelgen/levels.py
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'levels', 'level%02d.txt')

def add_plaza(c, width, length, xoff=0.0):
    """A car-park slab at the end of the road; returns local->world (x, z)."""
    h = c.h; ox, oz = c.pos
    dx, dz = dirv(h); rx, rz = rightv(h)
    def w(lx, lz): return (ox + rx * lx + dx * lz, oz + rz * lx + dz * lz)
    cx, cz = w(xoff, length / 2 - 1.0)
    c.extra_shapes.append('road pos=%s size=%s yaw=%s   # car park' % (vec(cx, -0.25, cz), vec(width, 0.5, length), fmt(h)))
    return w

def add_bay(c, w, lx, lz, lyaw, size, reverse=False, stopper=False):
    x, z = w(lx, lz)
    yaw = c.h + lyaw
    c.extra_lines.append('bay pos=%s yaw=%s size=%s%s' % (vec(x, 1.0, z), fmt(yaw), vec(size[0], 2, size[1]),
                                                           ' reverse=true' if reverse else ''))
    # kerbs along both long sides, a bar behind the far end for a reversed bay
    dx, dz = dirv(yaw); rx, rz = rightv(yaw)
    for sd in (-1, 1):
        o = sd * (size[0] / 2 + 0.45)
        c.extra_shapes.append('kerb pos=%s size=%s yaw=%s' % (vec(x + rx * o, 0.08, z + rz * o), vec(0.3, 0.16, size[1]), fmt(yaw)))
    if stopper:
        a = size[1] / 2 + 1.0
        c.extra_shapes.append('wall pos=%s size=%s yaw=%s   # stop bar' % (vec(x + dx * a, 0.3, z + dz * a), vec(size[0] + 1.2, 0.6, 0.4), fmt(yaw)))
    return (x, z)

results = []

# 1 ---------------------------------------------------------------------------
c = Course('First Drive', 1, 55, 500, width=12, speed=70)
c.comments = ['A straight run: two checkpoints, no hurdles, no fuel stop needed.']
c.straight(300)
c.checkpoint(105); c.checkpoint(205); c.finish(290)
c.traffic(150, 9.0); c.traffic(240, -9.0)
c.theme = 'countryside'
results.append(c.write(OUT % 1, 2.7))

# 2 ---------------------------------------------------------------------------
c = Course('Easy Bends', 2, 70, 750, width=12, speed=60)
c.comments = ['Gentle bends right then left; one barrier to steer round; one fuel can half way,', 'the tank alone would run dry.']
c.straight(90); c.arc(30, 60); c.straight(60); c.arc(30, 60); c.straight(70)
c.arc(-45, 50); c.straight(60); c.arc(-15, 60); c.straight(80)
c.checkpoint(80); c.hurdle(150, 1, 5.0); c.fuel(200); c.checkpoint(250); c.checkpoint(380); c.finish(c.s - 10)
c.theme = 'countryside'
results.append(c.write(OUT % 2, 2.3))

# 3 ---------------------------------------------------------------------------
c = Course('Cone Slalom', 3, 80, 1000, width=12, speed=55)
c.comments = ['A slalom of cone rows, each on half the road (6 m lane); three fuel cans.']
c.straight(100); c.arc(45, 40); a = c.s; c.straight(230); c.arc(-45, 40); c.straight(120)
c.checkpoint(90)
for i, d in enumerate((40, 90, 140, 190)):
    c.hurdle(a + d, 1 if i % 2 == 0 else -1, 6.0, kind='cone row')
c.fuel(a + 15); c.fuel(a + 165); c.checkpoint(a + 215); c.fuel(c.s - 70); c.checkpoint(c.s - 60); c.finish(c.s - 10)
c.theme = 'carpark'
results.append(c.write(OUT % 3, 2.2))

# 4 ---------------------------------------------------------------------------
c = Course('Over the Hump', 4, 85, 1250, width=11, speed=60)
c.comments = ['A ramp up onto a bridge deck and down, a long right-hander, barrier rows.']
c.straight(90); c.hump(12, 1.5, 20); c.straight(70); c.arc(60, 30); a = c.s; c.straight(115)
c.arc(-45, 35); c.straight(100)
c.checkpoint(80); c.fuel(160); c.checkpoint(a - 10)
c.hurdle(a + 35, 1, 5.5); c.hurdle(a + 85, -1, 5.5)
c.fuel(a + 60); c.checkpoint(c.s - 70); c.finish(c.s - 10)
c.theme = 'countryside'
results.append(c.write(OUT % 4, 2.1))

# 5 ---------------------------------------------------------------------------
c = Course('Park It', 5, 95, 1500, width=10, speed=55)
c.comments = ['Two right-angle bends past a barrier, then into the car park: stop in the bay.']
c.straight(80); c.arc(90, 25); a = c.s; c.straight(100); c.arc(-90, 25); b = c.s; c.straight(70)
c.checkpoint(70); c.hurdle(a + 50, 1, 5.0); c.fuel(a + 80); c.fuel(b + 10); c.checkpoint(b + 30); c.gate(c.s - 5)
w = add_plaza(c, 30, 40)
bx, bz = add_bay(c, w, 0.0, 30.0, 0.0, (4.0, 7.0))
c.tail = [(*w(0, 8), 0, 25, False), (*w(0, 20), 0, 12, False), (bx, bz, 0, 0, False)]
c.arrow_extra.append(c.s - 2)
c.theme = 'carpark'
c.props = ["# The car park's own props: lamps round it and cars parked beside it"]
for z in (205, 220, 235):
    c.props.append('prop kind=lamp pos=134.3,0,%d size=0.3,7,0.3 yaw=90' % z)
    c.props.append('prop kind=lamp pos=166.9,0,%d size=0.3,7,0.3 yaw=-90' % z)
for i, z in enumerate(range(203, 238, 3)):
    if i % 4 != 2: c.props.append('prop kind=parkedcar pos=169.5,0,%d size=1.8,1.45,4.3 yaw=90' % z)
c.props.append('prop kind=building pos=150.58,0,268 size=44,11,18 yaw=0   # the shopping centre')
results.append(c.write(OUT % 5, 2.0))

# 6 ---------------------------------------------------------------------------
c = Course('Narrow Lanes', 6, 100, 1750, width=8, speed=50)
c.comments = ['An 8 m road between walls, zigzag bends, barriers leaving 4.5 m; three fuel cans.']
c.straight(100, walls=True); c.arc(45, 25); a = c.s; c.straight(100, walls=True)
c.arc(-90, 20); b = c.s; c.straight(120, walls=True); c.arc(45, 25); d = c.s; c.straight(120, walls=True)
c.checkpoint(60); c.fuel(90)
c.hurdle(a + 35, 1, 3.5); c.hurdle(a + 80, -1, 3.5); c.checkpoint(a + 95)
c.fuel(b + 10); c.hurdle(b + 40, -1, 3.5); c.hurdle(b + 90, 1, 3.5); c.checkpoint(b + 110)
c.fuel(d + 15); c.hurdle(d + 60, 1, 3.5); c.finish(c.s - 10)
c.theme = 'docks'
results.append(c.write(OUT % 6, 1.95))

# 7 ---------------------------------------------------------------------------
c = Course('Hill Run', 7, 110, 2000, width=8, speed=60)
c.comments = ['An 8 m road over two bridge decks 2.5 m up between walls, a right-angle bend,', 'barrier rows leaving 4.2 m.']
c.straight(80); c.hump(15, 2.5, 30); c.straight(60); c.arc(90, 18); a = c.s; c.straight(110)
c.hump(15, 2.5, 25); b = c.s; c.straight(80); c.arc(-60, 25); d = c.s; c.straight(110)
c.checkpoint(70); c.fuel(65 + 125)
c.hurdle(a + 30, 1, 3.8); c.hurdle(a + 80, -1, 3.8); c.checkpoint(a + 100)
c.fuel(b + 10); c.checkpoint(b + 60)
c.fuel(d + 10); c.hurdle(d + 45, -1, 3.8); c.hurdle(d + 90, 1, 3.8); c.finish(c.s - 8)
c.theme = 'night'
results.append(c.write(OUT % 7, 1.9))

# 8 ---------------------------------------------------------------------------
c = Course('Downtown Bay', 8, 115, 2300, width=8, speed=50)
c.comments = ['City blocks: four right angles between walls, barriers, then a tighter bay',
              'at the side of the car park, reached with a right turn.']
c.straight(90, walls=True); c.arc(90, 15); a = c.s; c.straight(100, walls=True); c.arc(-90, 15)
b = c.s; c.straight(90, walls=True); c.arc(-90, 15); d = c.s; c.straight(90, walls=True)
c.arc(90, 15); e = c.s; c.straight(40)
c.checkpoint(60); c.fuel(85)
c.hurdle(a + 40, -1, 3.6); c.hurdle(a + 80, 1, 3.6); c.checkpoint(a + 95)
c.fuel(b + 10); c.checkpoint(b + 80)
c.fuel(d + 10); c.hurdle(d + 50, 1, 3.6); c.checkpoint(e + 10); c.fuel(e + 25); c.gate(c.s - 5)
w = add_plaza(c, 52, 40, xoff=12)
bx, bz = add_bay(c, w, 32.0, 24.0, 90.0, (3.4, 6.0))
for o in (-4.4, 4.4):
    tx, tz = w(32.0, 24.0 + o)
    c.extra_lines.append('traffic pos=%s yaw=%s size=2,1.5,4.5   # parked car' % (vec(tx, 0.75, tz), fmt(c.h + 90)))
arc_pts = [w(14 - 14 * math.cos(math.radians(p)), 10 + 14 * math.sin(math.radians(p))) for p in (0, 30, 60, 90)]
c.tail = [(*w(0, 5), 0, 20, False)] + [(x, z, 0, 16, False) for x, z in arc_pts] + \
         [(*w(22, 24), 0, 10, False), (*w(28, 24), 0, 6, False), (bx, bz, 0, 0, False)]
c.arrow_extra.append(c.s - 2)
c.theme = 'town'
c.props = ["# Downtown's own props: the office block over the car park, lamps, parked cars",
           'prop kind=building pos=22,0,330 size=44,32,16 yaw=0',
           'prop kind=building pos=-14,0,300 size=14,22,30 yaw=0']
for z in (285, 300, 315):
    c.props.append('prop kind=lamp pos=-4.8,0,%d size=0.3,7,0.3 yaw=90' % z)
for i, z in enumerate(range(283, 318, 3)):
    if i % 5 != 3: c.props.append('prop kind=parkedcar pos=51.5,0,%d size=1.8,1.45,4.3 yaw=90' % z)
results.append(c.write(OUT % 8, 1.8))

# 9 ---------------------------------------------------------------------------
c = Course('Canyon Run', 9, 140, 2600, width=8, speed=60)
c.comments = ['A long canyon: winding 7-8 m road between walls, a bridge, barriers leaving 4.2 m,',
              'six fuel cans on the way.']
c.straight(110, walls=True); c.arc(-45, 30); a = c.s; c.straight(90, walls=True); c.arc(60, 25)
b = c.s; c.straight(100, walls=True, w=7); c.hump(14, 2.0, 24, w=7); c.straight(70, walls=True, w=7)
c.arc(-90, 18, w=7); d = c.s; c.straight(130, walls=True, w=7); c.arc(45, 25); e = c.s
c.straight(120, walls=True); c.arc(30, 40); f = c.s; c.straight(110, walls=True)
c.checkpoint(80); c.fuel(100)
c.hurdle(a + 30, 1, 3.8); c.hurdle(a + 70, -1, 3.8); c.fuel(b + 5); c.checkpoint(b + 60)
c.fuel(b + 165); c.hurdle(b + 195, 1, 2.8)
c.fuel(d + 10); c.hurdle(d + 45, -1, 2.8); c.hurdle(d + 90, 1, 2.8); c.checkpoint(d + 115)
c.fuel(e + 15); c.hurdle(e + 60, -1, 3.8); c.checkpoint(e + 105)
c.fuel(f + 10); c.hurdle(f + 50, 1, 3.8); c.finish(c.s - 8)
c.theme = 'countryside'
results.append(c.write(OUT % 9, 1.75))

# 10 --------------------------------------------------------------------------
c = Course('Grand Finale', 10, 160, 3000, width=8, speed=60)
c.comments = ['Everything at once: chicanes leaving 4.1 m, two bridges, tight corners,',
              'and a tight bay to reverse into after a U-turn in the car park.']
c.straight(100, walls=True); c.arc(60, 25); a = c.s; c.straight(150, walls=True)
c.hump(15, 2.5, 24); b = c.s; c.straight(90, walls=True); c.arc(-90, 16); d = c.s
c.straight(120, walls=True); c.arc(-45, 25); e = c.s; c.straight(100, walls=True)
c.hump(14, 2.0, 20); f = c.s; c.straight(90, walls=True, w=7); c.arc(75, 20); g = c.s; c.straight(60)
c.checkpoint(70); c.fuel(95)
c.hurdle(a + 30, 1, 3.9); c.hurdle(a + 80, -1, 3.9); c.hurdle(a + 130, 1, 3.9); c.fuel(a + 105)
c.checkpoint(b + 20); c.fuel(b + 40)
c.hurdle(d + 30, -1, 3.9); c.hurdle(d + 80, 1, 3.9); c.fuel(d + 105); c.checkpoint(d + 115)
c.hurdle(e + 40, 1, 3.9); c.fuel(e + 70)
c.fuel(f + 10); c.hurdle(f + 50, -1, 2.9); c.checkpoint(g + 20); c.fuel(g + 40); c.gate(c.s - 5)
w = add_plaza(c, 54, 46, xoff=15)
bx, bz = add_bay(c, w, 28.0, 34.0, 0.0, (3.2, 5.8), reverse=True, stopper=True)
for o in (-4.2, 4.2):
    tx, tz = w(28.0 + o, 34.0)
    c.extra_lines.append('traffic pos=%s yaw=%s size=2,1.5,4.5   # parked car' % (vec(tx, 0.75, tz), fmt(c.h + 180)))
uturn = [w(14 + 14 * math.cos(math.radians(p)), 12 + 14 * math.sin(math.radians(p))) for p in (180, 150, 120, 90, 60, 30, 0)]
c.tail = [(*w(0, 6), 0, 20, False)] + [(x, z, 0, 16, False) for x, z in uturn] + \
         [(*w(28, 7), 0, 10, False), (*w(28, 3), 0, 0, False),
          (*w(28, 8), 0, 8, True), (*w(28, 18), 0, 8, True), (*w(28, 28), 0, 6, True), (bx, bz, 0, 0, True)]
c.arrow_extra.append(c.s - 2)
fx, fz = w(28, 7)
c.extra_lines.append('fuel pos=%s size=4,2,4   # car-park pump, on the way back to the bay' % vec(fx, 1, fz))
c.theme = 'town'
results.append(c.write(OUT % 10, 1.7))
