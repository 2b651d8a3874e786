"""Throwaway generator for Curbside level files (output only is shipped)."""
import math

T = 0.5          # road slab thickness
WALL_T, WALL_H = 1.0, 1.5
A_LAT = 3.5      # m/s^2, lateral acceleration used to pick corner speeds

def fmt(v):
    v = round(v, 2)
    if abs(v) < 0.005: v = 0.0
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def vec(*a): return ','.join(fmt(x) for x in a)

def dirv(h):  # heading (deg yaw) -> (dx, dz)
    r = math.radians(h); return (math.sin(r), math.cos(r))

def rightv(h):  # local +X axis in world x/z
    r = math.radians(h); return (math.cos(r), -math.sin(r))

class Piece:
    def __init__(s, kind, p0, h, L, w, y0, y1, walls, s0):
        s.kind, s.p0, s.h, s.L, s.w, s.y0, s.y1, s.walls, s.s0 = kind, p0, h, L, w, y0, y1, walls, s0
        s.arc = None  # corner speed cap (km/h) when part of an arc
    @property
    def s1(s): return s.s0 + s.L
    def at(s, d):
        dx, dz = dirv(s.h)
        return (s.p0[0] + dx * d, s.p0[1] + dz * d)

class Course:
    def __init__(s, name, number, time, reward, width, speed, start=(0.0, 0.0), heading=0.0):
        s.name, s.number, s.time, s.reward = name, number, time, reward
        s.width, s.speed = width, speed
        s.pos, s.h, s.s, s.y = start, heading, 0.0, 0.0
        s.pieces = []
        s.items = []       # (s, record text builder)
        s.holds = []       # (s_from, s_to, offset, speed)
        s.extra_shapes = []
        s.extra_lines = []
        s.theme = None     # the course's look: countryside, town, carpark, docks or night
        s.props = []       # 'prop kind=...' lines (and their comments), the course's own scenery
        s.tail = []        # explicit final waypoints: (x,z,y,speed,reverse)
        s.arrow_extra = []
        s.end_target = None
        s.comments = []

    # --- course building -------------------------------------------------
    def _add(s, kind, L, y1=None, walls=False, w=None):
        w = w or s.width
        y1 = s.y if y1 is None else y1
        horiz = L
        p = Piece(kind, s.pos, s.h, horiz, w, s.y, y1, walls, s.s)
        s.pieces.append(p)
        s.pos = p.at(horiz); s.s += horiz; s.y = y1
        return p

    def straight(s, L, walls=False, w=None): return s._add('road', L, walls=walls, w=w)

    def arc(s, angle, R, w=None):
        n = max(1, math.ceil(abs(angle) / 30.0 - 1e-9))
        step = angle / n
        piece = R * math.radians(abs(step))
        v = round(min(s.speed, math.sqrt(A_LAT * R) * 3.6))
        # centreline polygon: half a turn, n-1 pieces, half a turn
        s.h += step / 2
        for i in range(n):
            p = s._add('road', piece, w=w); p.arc = v
            s.h += step if i < n - 1 else step / 2
        return v

    def turn(s, angle):  # a sharp joint (small angles only)
        s.h += angle

    def hump(s, Lr, H, deck, rails=True, w=None):
        w = w or s.width
        up = s._add('ramp', Lr, y1=H, walls=rails, w=w)
        top = s._add('road', deck, walls=rails, w=w)
        down = s._add('ramp', Lr, y1=0.0, walls=rails, w=w)
        return up, top, down

    # --- lookups ------------------------------------------------------------
    def piece_at(s, d):
        for p in s.pieces:
            if p.s0 - 1e-6 <= d <= p.s1 + 1e-6: return p
        return s.pieces[-1]

    def point(s, d, off=0.0):
        p = s.piece_at(d)
        x, z = p.at(d - p.s0)
        rx, rz = rightv(p.h)
        t = (d - p.s0) / p.L if p.L else 0
        y = p.y0 + (p.y1 - p.y0) * t
        return (x + rx * off, z + rz * off, y, p.h)

    def offset_at(s, d):
        # Holds keep the route in a lane; between holds it runs straight from
        # one to the next, back to the centre when they are far apart.
        hs = sorted(s.holds)
        if not hs: return 0.0
        ramp = 20.0
        pts = [(hs[0][0] - ramp, 0.0)]
        for i, (a, b, off, _) in enumerate(hs):
            if i > 0 and a - hs[i - 1][1] > 2 * ramp + 10:
                pts += [(hs[i - 1][1] + ramp, 0.0), (a - ramp, 0.0)]
            pts += [(a, off), (b, off)]
        pts.append((hs[-1][1] + ramp, 0.0))
        if d <= pts[0][0] or d >= pts[-1][0]: return 0.0
        for (a, oa), (b, ob) in zip(pts, pts[1:]):
            if a <= d <= b:
                return oa if b == a else oa + (ob - oa) * (d - a) / (b - a)
        return 0.0

    # --- items -----------------------------------------------------------
    def checkpoint(s, d):
        p = s.piece_at(d); x, z, y, h = s.point(d)
        s.items.append((d, 'checkpoint pos=%s yaw=%s size=%s' % (vec(x, y + 1.5, z), fmt(h), vec(p.w + 1, 3, 2))))
        s.arrow_extra.append(d)

    def fuel(s, d):
        off = s.offset_at(d); x, z, y, h = s.point(d, off)
        s.items.append((d, 'fuel pos=%s' % vec(x, y + 1.0, z)))

    def hurdle(s, d, side, across, depth=1.0, speed=None, kind='barrier row'):
        """side +1: against the local +X edge, -1: against the -X edge."""
        p = s.piece_at(d)
        centre = side * (p.w / 2 - across / 2)
        x, z, y, h = s.point(d, centre)
        s.items.append((d, 'hurdle pos=%s yaw=%s size=%s   # %s, %.1f m lane' % (
            vec(x, y + 0.5, z), fmt(h), vec(across, 1, depth), kind, p.w - across)))
        hold = 8.0
        s.holds.append((d - depth / 2 - hold, d + depth / 2 + hold, -side * across / 2,
                        speed or min(s.speed, 45)))

    def hurdle_mid(s, d, across, lane_side, depth=1.0, speed=None):
        """A block in the middle of the road; the route takes lane_side (+1/-1)."""
        p = s.piece_at(d)
        x, z, y, h = s.point(d, 0.0)
        s.items.append((d, 'hurdle pos=%s yaw=%s size=%s   # road block, %.1f m lanes either side' % (
            vec(x, y + 0.5, z), fmt(h), vec(across, 1, depth), (p.w - across) / 2)))
        hold = 8.0
        s.holds.append((d - depth / 2 - hold, d + depth / 2 + hold,
                        lane_side * (across / 2 + (p.w - across) / 4), speed or min(s.speed, 40)))

    def traffic(s, d, off, size=(2, 1.5, 4.5)):
        x, z, y, h = s.point(d, off)
        s.items.append((d, 'traffic pos=%s yaw=%s size=%s' % (vec(x, y + size[1] / 2, z), fmt(h), vec(*size))))

    def gate(s, d):
        p = s.piece_at(d); x, z, y, h = s.point(d)
        s.items.append((d, 'gate pos=%s yaw=%s width=%s' % (vec(x, y, z), fmt(h), fmt(p.w))))

    def finish(s, d):
        p = s.piece_at(d); x, z, y, h = s.point(d)
        s.items.append((d, 'finish pos=%s yaw=%s size=%s' % (vec(x, y + 2, z), fmt(h), vec(p.w, 4, 3))))
        s.end_target = d

    # --- output ----------------------------------------------------------
    def joint_angle(s, i, j):
        a = (s.pieces[j].h - s.pieces[i].h + 180) % 360 - 180
        return abs(a)

    def shapes(s):
        out = []
        n = len(s.pieces)
        for i, p in enumerate(s.pieces):
            ext = []
            for j in (i - 1, i + 1):
                if 0 <= j < n:
                    a = s.joint_angle(min(i, j), max(i, j))
                    e = (max(p.w, s.pieces[j].w) / 2) * math.tan(math.radians(a / 2)) + (0.3 if a > 0.1 else 0.0)
                    if p.kind == 'ramp' or s.pieces[j].kind == 'ramp' or p.y0 != 0 or p.y1 != 0: e = 0.0
                    ext.append(e)
                else:
                    ext.append(0.0 if j < 0 else 0.0)
            e0, e1 = ext
            dx, dz = dirv(p.h)
            rx, rz = rightv(p.h)
            if p.kind == 'ramp':
                H = p.y1 - p.y0
                alpha = math.atan2(abs(H), p.L)
                slope = math.hypot(p.L, H)
                up = H > 0
                # box centre in (along, y) from the piece start
                ca = p.L / 2 + (T / 2) * math.sin(alpha) * (1 if up else -1)
                cy = (p.y0 + p.y1) / 2 - (T / 2) * math.cos(alpha)
                pitch = -math.degrees(alpha) if up else math.degrees(alpha)
                cx, cz = p.p0[0] + dx * ca, p.p0[1] + dz * ca
                out.append('ramp pos=%s size=%s yaw=%s pitch=%s' % (vec(cx, cy, cz), vec(p.w, T, slope), fmt(p.h), fmt(pitch)))
                if p.walls:
                    wa = p.L / 2 - (WALL_H / 2) * math.sin(alpha) * (1 if up else -1)
                    wy = (p.y0 + p.y1) / 2 + (WALL_H / 2) * math.cos(alpha)
                    for sd in (-1, 1):
                        o = sd * (p.w / 2 + WALL_T / 2)
                        out.append('wall pos=%s size=%s yaw=%s pitch=%s' % (
                            vec(p.p0[0] + dx * wa + rx * o, wy, p.p0[1] + dz * wa + rz * o),
                            vec(WALL_T, WALL_H, slope), fmt(p.h), fmt(pitch)))
                continue
            a0, a1 = -e0, p.L + e1
            c = (a0 + a1) / 2
            cx, cz = p.p0[0] + dx * c, p.p0[1] + dz * c
            out.append('road pos=%s size=%s yaw=%s' % (vec(cx, p.y0 - T / 2, cz), vec(p.w, T, a1 - a0), fmt(p.h)))
            if p.walls:
                t0 = 0.0 if (i > 0 and s.pieces[i-1].kind == 'ramp') else e0 + 1.0
                t1 = 0.0 if (i + 1 < n and s.pieces[i+1].kind == 'ramp') else e1 + 1.0
                if i == 0: t0 = 0.0
                if i == n - 1: t1 = 0.0
                wl = p.L - t0 - t1
                if wl > 3:
                    wc = t0 + wl / 2
                    for sd in (-1, 1):
                        o = sd * (p.w / 2 + WALL_T / 2)
                        out.append('wall pos=%s size=%s yaw=%s' % (
                            vec(p.p0[0] + dx * wc + rx * o, p.y0 + WALL_H / 2, p.p0[1] + dz * wc + rz * o),
                            vec(WALL_T, WALL_H, wl), fmt(p.h)))
        return out + s.extra_shapes

    def speed_at(s, d):
        v = s.speed
        for p in s.pieces:
            if p.arc is not None and p.s0 - 12 <= d <= p.s1 + 2: v = min(v, p.arc)
            if p.kind == 'ramp' and p.s0 - 15 <= d <= p.s1: v = min(v, 50)
        for a, b, off, sp in s.holds:
            if a - 10 <= d <= b: v = min(v, sp)
        return v

    def waypoints(s, start_d, end_d):
        key, filler = {start_d, end_d}, set()
        d = start_d
        while d < end_d:
            filler.add(d); d += 20.0
        for p in s.pieces:
            key.update(q for q in (p.s0, p.s1) if start_d < q < end_d)
            if p.arc is not None or p.kind == 'ramp':
                filler.update(q for q in (p.s0 - 12,) if start_d < q < end_d)
        for a, b, off, sp in s.holds:
            key.update(q for q in (a, b) if start_d < q < end_d)
            filler.update(q for q in (a - 12, (a + b) / 2) if start_d < q < end_d)
        for it in s.items:
            if it[1].startswith(('fuel', 'checkpoint')) and start_d < it[0] < end_d: key.add(it[0])
        pts = []
        for q in sorted(key):
            if pts and q - pts[-1] < 1.0: continue
            pts.append(q)
        for q in sorted(filler):
            if all(abs(q - k) >= 5.0 for k in pts): pts.append(q)
        out = []
        for q in sorted(pts):
            x, z, y, h = s.point(q, s.offset_at(q))
            out.append((x, z, y, round(s.speed_at(q)), False, q))
        return out

    def write(s, path, ratio, end_speed=30):
        end_d = s.end_target if s.end_target is not None else s.s
        wps = s.waypoints(10.0, end_d)
        if s.tail:
            wps = wps[:-1] + [(a, b, c, d_, e, None) for (a, b, c, d_, e) in s.tail]
        else:
            x_, z_, y_, v_, r_, q_ = wps[-1]; wps[-1] = (x_, z_, y_, end_speed, r_, q_)
        s.route = wps
        est = s.estimate()
        s.time = 5 * math.ceil(est * ratio / 5)
        L = []
        L.append('# Curbside level %d: %s' % (s.number, s.name))
        for c in s.comments: L.append('# ' + c)
        L.append('# World: metres, Y up, +Z forward; yaw in degrees about +Y. Boxes: pos = centre, size = full extents.')
        L.append('# Route %.0f m; the built-in driver needs at most about %.0f s at its waypoint speeds.' % (s.route_length(), est))
        L.append('')
        L.append('level number=%d name="%s" time=%s reward=%d' % (s.number, s.name, fmt(s.time), s.reward))
        if s.theme: L.append('theme kind=%s' % s.theme)
        x, z, y, h = s.point(5.0)
        L.append('start pos=%s yaw=%s' % (vec(x, y + 1.0, z), fmt(h)))
        L.append('')
        L.append('# Road, ramps and walls')
        L += s.shapes()
        L.append('')
        L.append('# Course items in driving order')
        for d, text in sorted(s.items, key=lambda t: t[0]):
            L.append(text)
        L += s.extra_lines
        if s.props:
            L.append('')
            L += s.props
        L.append('')
        L.append('# Guide arrow')
        for d in sorted(set(s.arrow_extra)):
            x, z, y, h = s.point(d, s.offset_at(d))
            L.append('route pos=%s' % vec(x, y + 1, z))
        lx, lz, ly = wps[-1][0], wps[-1][1], wps[-1][2]
        L.append('route pos=%s' % vec(lx, ly + 1, lz))
        L.append('')
        L.append('# Autoplay route: target speed km/h on arrival')
        for (x, z, y, v, rev, q) in wps:
            L.append('waypoint pos=%s speed=%s%s' % (vec(x, y, z), fmt(v), ' reverse=true' if rev else ''))
        open(path, 'w').write('\n'.join(L) + '\n')
        return est

    def route_length(s):
        return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(s.route, s.route[1:]))

    def estimate(s):
        t = 4.0
        for a, b in zip(s.route, s.route[1:]):
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            v = max(min(a[3], b[3]), 8) / 3.6
            t += L / v
        return t
