#!/usr/bin/env python3
"""Writes the built-in more-games pictures (assets/promo/LocalData/<Title>.png)
and the sample server's catalogue images (assets/web/moregames/icons and
pictures, <slug>.png).

Standard library only; the output depends on nothing but this file, so a
second run writes the same bytes. Each picture is 512 x 256: a sky gradient in
the game's colours, a sun, hills and a road with lane marks, different per
title, so the pages of the carousel are told apart at a glance.
"""
import math
import pathlib
import struct
import zlib

W, H = 512, 256

# Title -> (sky top, sky bottom, ground, accent), RGB 0..255.
GAMES = {
    "Harbor Drift": ((18, 40, 90), (90, 160, 220), (40, 70, 80), (255, 200, 60)),
    "Cliff Rally": ((120, 50, 20), (250, 170, 90), (110, 80, 50), (255, 240, 200)),
    "Night Courier": ((5, 5, 25), (50, 30, 90), (25, 25, 40), (250, 250, 180)),
    "Tow Truck Hero": ((30, 90, 60), (160, 220, 150), (60, 110, 50), (255, 120, 40)),
    "Snow Plow Run": ((150, 180, 210), (235, 240, 250), (220, 225, 235), (230, 60, 60)),
    "Bus Stop Pro": ((80, 20, 60), (240, 120, 120), (70, 50, 60), (255, 220, 90)),
}


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def picture(index, colours):
    top, bottom, ground, accent = colours
    sun_x, sun_y, sun_r = 110 + 60 * index, 70, 30 + 4 * index
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            hill = 150 + 25 * math.sin(x / (40.0 + 9 * index) + index)
            if y < hill:
                c = mix(top, bottom, y / hill)
                if (x - sun_x) ** 2 + (y - sun_y) ** 2 < sun_r ** 2:
                    c = accent
            else:
                c = mix(ground, (0, 0, 0), 0.25 * (y - hill) / (H - hill))
                # A road in perspective with a dashed centre line.
                depth = (y - 170) / (H - 170) if y >= 170 else -1
                if depth >= 0:
                    half = 20 + 220 * depth
                    if abs(x - W / 2) < half:
                        c = (60, 62, 68)
                        if abs(x - W / 2) < 2 + 4 * depth and int(depth * 12) % 2 == 0:
                            c = (240, 240, 240)
            row += bytes(c)
        rows.append(row)
    return png(W, H, rows)


def icon(index, colours):
    """128 x 128: the accent disc on the sky colour, with a rim."""
    top, bottom, _, accent = colours
    size = 128
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - 63.5, y - 63.5)
            c = mix(top, bottom, y / size)
            if d < 44:
                c = accent
            elif d < 50:
                c = (250, 250, 250)
            row += bytes(c)
        rows.append(row)
    return png(size, size, rows)


def stars(colour):
    """200 x 40: five five-pointed stars, `colour` on transparent (RGBA)."""
    w, h = 200, 40
    def inside(px, py, cx, cy, r):
        # Point-in-star by the polygon of 10 vertices, even-odd rule.
        pts = []
        for k in range(10):
            rad = r if k % 2 == 0 else r * 0.45
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
        inside = False
        for i in range(10):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
            if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                inside = not inside
        return inside
    raw = b""
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            hit = inside(x + 0.5, y + 0.5, 20 + 40 * (x // 40), 21, 18)
            row += bytes(colour + (255,)) if hit else b"\x00\x00\x00\x00"
        raw += bytes(row)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def slug(title):
    return title.lower().replace(" ", "-")


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "assets"
    out = root / "promo" / "LocalData"
    web = root / "web" / "moregames"
    for d in (out, web / "icons", web / "pictures"):
        d.mkdir(parents=True, exist_ok=True)
    for i, (title, colours) in enumerate(GAMES.items()):
        pic = picture(i, colours)
        (out / f"{title}.png").write_bytes(pic)
        (web / "pictures" / f"{slug(title)}.png").write_bytes(pic)
        (web / "icons" / f"{slug(title)}.png").write_bytes(icon(i, colours))
        print(f"wrote {title}")
    (root / "promo" / "Stars.png").write_bytes(stars((255, 255, 255)))


if __name__ == "__main__":
    main()
