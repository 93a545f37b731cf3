#!/usr/bin/env python3
"""Draws the game's icon (a patrol car with its light bar on a night-blue tile) at the
sizes freedesktop launchers look for, into packaging/icons/patrolcity-SIZE.png.

The icon is the project's own drawing, made by this script from shapes alone, under the
project's licence (LICENSE). Run once by a maintainer; the PNGs are committed. Needs only
Python 3 (zlib and struct for the PNG files).
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "packaging", "icons")
SIZES = (16, 32, 48, 64, 128, 256)
SUPERSAMPLE = 4  # samples per pixel side, for smooth edges


def rounded_rect(x, y, x0, y0, x1, y1, r):
    """Inside test of a rectangle with corners rounded by r (unit square coordinates)."""
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def trapezoid(x, y, y0, y1, top0, top1, bottom0, bottom1):
    if y < y0 or y > y1:
        return False
    t = (y - y0) / (y1 - y0)
    return top0 + (bottom0 - top0) * t <= x <= top1 + (bottom1 - top1) * t


NAVY_TOP = (18, 36, 84)
NAVY_BOTTOM = (8, 16, 40)
WHITE = (240, 244, 250)
WINDOW = (40, 62, 110)
TYRE = (22, 22, 28)
RIM = (150, 156, 168)
RED = (232, 36, 44)
BLUE = (40, 110, 255)
AMBER = (255, 204, 64)
STRIPE = (30, 80, 200)


def colour(x, y):
    """RGBA of the icon at a point of the unit square (y down), or None outside."""
    if not rounded_rect(x, y, 0.02, 0.02, 0.98, 0.98, 0.18):
        return None
    # The light bar's glow lies under everything else.
    red_glow = max(0.0, 1.0 - math.hypot(x - 0.40, y - 0.29) / 0.30)
    blue_glow = max(0.0, 1.0 - math.hypot(x - 0.60, y - 0.29) / 0.30)
    base = [NAVY_TOP[i] + (NAVY_BOTTOM[i] - NAVY_TOP[i]) * y for i in range(3)]
    for i in range(3):
        base[i] = min(255, base[i] + RED[i] * 0.55 * red_glow ** 2 + BLUE[i] * 0.55 * blue_glow ** 2)
    c = tuple(base)
    if trapezoid(x, y, 0.36, 0.54, 0.30, 0.70, 0.20, 0.80):
        c = WHITE
        if trapezoid(x, y, 0.40, 0.52, 0.33, 0.49, 0.26, 0.49) or trapezoid(x, y, 0.40, 0.52, 0.51, 0.67, 0.51, 0.74):
            c = WINDOW
    if rounded_rect(x, y, 0.10, 0.52, 0.90, 0.76, 0.07):
        c = WHITE
        if 0.60 <= y <= 0.65:
            c = STRIPE
        if circle(x, y, 0.17, 0.58, 0.035) or circle(x, y, 0.83, 0.58, 0.035):
            c = AMBER
    for wx in (0.28, 0.72):
        if circle(x, y, wx, 0.77, 0.095):
            c = RIM if circle(x, y, wx, 0.77, 0.045) else TYRE
    if rounded_rect(x, y, 0.34, 0.27, 0.66, 0.35, 0.025):
        c = RED if x < 0.5 else BLUE
    return c + (255,)


def render(size):
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            a = acc[3] / (n * n)
            if acc[3] > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3)) + bytes([int(round(a))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, f"patrolcity-{size}.png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(path)
    # The window's own icon, read by the game from its content.
    window_icon = os.path.join(os.path.dirname(OUT), "..", "data", "icons", "patrolcity.png")
    os.makedirs(os.path.dirname(window_icon), exist_ok=True)
    with open(window_icon, "wb") as f:
        f.write(png(64, render(64)))
    print(os.path.normpath(window_icon))


if __name__ == "__main__":
    main()
