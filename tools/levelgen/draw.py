import sys, math, zlib, struct
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*3:(y+1)*w*3]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))
def parse(path):
    recs = []
    for line in open(path):
        line = line.split('#')[0].strip()
        if not line or line.startswith("level "): continue
        parts = line.split()
        f = {}
        for p in parts[1:]:
            k, v = p.split('=', 1); f[k] = v
        recs.append((parts[0], f))
    return recs
def v3(s): return [float(x) for x in s.split(',')]
COL = {'road': (150,150,150), 'ramp': (170,120,60), 'wall': (20,20,20), 'kerb': (90,90,90), 'checkpoint': (40,80,255),
       'fuel': (255,220,0), 'hurdle': (230,0,0), 'finish': (0,200,0), 'bay': (0,220,220), 'traffic': (120,0,160)}
path, out = sys.argv[1], sys.argv[2]
recs = parse(path)
pts = [v3(f['pos']) for k, f in recs if 'pos' in f]
minx = min(p[0] for p in pts) - 20; maxx = max(p[0] for p in pts) + 20
minz = min(p[2] for p in pts) - 20; maxz = max(p[2] for p in pts) + 20
if len(sys.argv) > 3: minx, maxx, minz, maxz = [float(v) for v in sys.argv[3].split(',')]
W = 900; sc = W / max(maxx - minx, maxz - minz); H = W
px = bytearray([255] * (W * H * 3))
def tp(x, z): return ((x - minx) * sc, H - (z - minz) * sc)  # +X right, +Z up on the picture
def put(i, j, c):
    if 0 <= i < W and 0 <= j < H: px[(j*W+i)*3:(j*W+i)*3+3] = bytes(c)
def box(pos, size, yaw, c, outline=False):
    r = math.radians(yaw); ax = (math.cos(r), -math.sin(r)); az = (math.sin(r), math.cos(r))
    hx, hz = size[0] / 2, size[2] / 2
    cs = [(pos[0] + ax[0]*sx*hx + az[0]*sz*hz, pos[2] + ax[1]*sx*hx + az[1]*sz*hz) for sx, sz in ((1,1),(1,-1),(-1,-1),(-1,1))]
    scr = [tp(*q) for q in cs]
    i0 = int(min(p[0] for p in scr)); i1 = int(max(p[0] for p in scr)) + 1
    j0 = int(min(p[1] for p in scr)); j1 = int(max(p[1] for p in scr)) + 1
    for j in range(max(j0,0), min(j1,H)):
        for i in range(max(i0,0), min(i1,W)):
            x = minx + (i + .5) / sc; z = minz + (H - j - .5) / sc
            dx, dz = x - pos[0], z - pos[2]
            lx = dx*ax[0] + dz*ax[1]; lz = dx*az[0] + dz*az[1]
            if abs(lx) <= hx + 0.5/sc and abs(lz) <= hz + 0.5/sc:
                if outline and abs(lx) < hx - 1.5/sc and abs(lz) < hz - 1.5/sc: continue
                put(i, j, c)
def line(a, b, c):
    (x0, y0), (x1, y1) = tp(a[0], a[2]), tp(b[0], b[2])
    n = int(max(abs(x1-x0), abs(y1-y0))) + 1
    for k in range(n + 1):
        t = k / n; put(int(x0 + (x1-x0)*t), int(y0 + (y1-y0)*t), c)
order = ['road', 'ramp', 'kerb', 'wall', 'traffic', 'bay', 'checkpoint', 'finish', 'hurdle', 'fuel']
for kind in order:
    for k, f in recs:
        if k != kind: continue
        size = v3(f['size']) if 'size' in f else [2, 2, 2]
        box(v3(f['pos']), size, float(f.get('yaw', 0)), COL[k], outline=k in ('checkpoint', 'finish', 'bay'))
wps = [(v3(f['pos']), f.get('reverse') == 'true') for k, f in recs if k == 'waypoint']
for (a, ra), (b, rb) in zip(wps, wps[1:]):
    line(a, b, (0, 160, 255) if rb else (255, 0, 200))
for p, r in wps:
    i, j = tp(p[0], p[2])
    for di in (-1,0,1):
        for dj in (-1,0,1): put(int(i)+di, int(j)+dj, (120,0,90))
for k, f in recs:
    if k in ('route', 'start', 'gate'):
        p = v3(f['pos']); i, j = tp(p[0], p[2])
        c = {'route': (255,140,0), 'start': (0,0,0), 'gate': (0,100,0)}[k]
        for di in range(-3,4):
            for dj in range(-3,4):
                if abs(di)+abs(dj) <= 3: put(int(i)+di, int(j)+dj, c)
png(out, W, H, px)
