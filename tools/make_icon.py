#!/usr/bin/env python3
"""Draws the game's 64x64 desktop icon: a blue parking sign with a white "P"
above a red car seen from behind. Standard library only; the same PNG bytes
on every run, so the committed file can be checked against this script.

    python3 tools/make_icon.py packaging/curbside.png
"""
import struct
import sys
import zlib

SIZE = 64
BLUE = (22, 94, 196, 255)
WHITE = (250, 250, 250, 255)
RED = (214, 40, 40, 255)
DARK = (30, 30, 36, 255)
GLASS = (150, 200, 235, 255)
CLEAR = (0, 0, 0, 0)


def inside_rounded(x, y, left, top, right, bottom, radius):
    """True when pixel centre (x+.5, y+.5) is in the rounded rectangle."""
    px, py = x + 0.5, y + 0.5
    if px < left or px > right or py < top or py > bottom:
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2


def pixel(x, y):
    if not inside_rounded(x, y, 2, 2, 62, 62, 10):
        return CLEAR
    # The car: body, rear window, wheels, lights (lower part of the sign).
    if inside_rounded(x, y, 40, 52, 46, 60, 1.5) or inside_rounded(x, y, 18, 52, 24, 60, 1.5):
        return DARK
    if inside_rounded(x, y, 24, 38, 40, 46, 3):
        return GLASS if inside_rounded(x, y, 26, 40, 38, 46, 2) else RED
    if inside_rounded(x, y, 16, 44, 48, 56, 3):
        if 18 <= x < 22 and 47 <= y < 50 or 42 <= x < 46 and 47 <= y < 50:
            return WHITE
        return RED
    # The "P": a stem and a bowl with a hole.
    if 20 <= x < 28 and 8 <= y < 36:
        return WHITE
    bowl = inside_rounded(x, y, 20, 8, 44, 26, 9)
    hole = inside_rounded(x, y, 28, 14, 37, 20, 3)
    if bowl and not hole:
        return WHITE
    return BLUE


def png(width, height, rgba_at):
    rows = b"".join(
        b"\x00" + b"".join(bytes(rgba_at(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "packaging/curbside.png"
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, pixel))


if __name__ == "__main__":
    main()
