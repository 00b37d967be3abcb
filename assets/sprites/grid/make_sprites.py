#!/usr/bin/env python3
"""Draws the grid mini-game's sprites (white shapes, tinted by their images) as 32 x 32 PNGs.

Run from anywhere: python3 assets/sprites/grid/make_sprites.py
"""
import math
import os
import struct
import zlib

SIZE = 32
HERE = os.path.dirname(os.path.abspath(__file__))


def save(name, pixel, out_dir=HERE, size=SIZE):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            # Sample at the pixel centre, y up; four samples smooth the edges.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                px = (x + sx) / size * 2 - 1
                py = 1 - (y + sy) / size * 2
                c = pixel(px, py)
                for i in range(4):
                    acc[i] += c[i] / 4
            # Straight alpha: colour kept where any sample covered, alpha averaged.
            a = acc[3]
            rgb = [acc[i] / a if a > 0 else 0 for i in range(3)]
            row += bytes(int(round(max(0, min(1, v)) * 255)) for v in rgb + [a])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(out_dir, name + ".png"), "wb") as f:
        f.write(png)


WHITE = (1, 1, 1, 1)
BLACK = (0.05, 0.05, 0.05, 1)
NONE = (0, 0, 0, 0)


def rounded_square(x, y, half, radius):
    dx = max(abs(x) - (half - radius), 0)
    dy = max(abs(y) - (half - radius), 0)
    return dx * dx + dy * dy <= radius * radius


def arrow(x, y):  # a triangle pointing up
    return WHITE if -0.55 <= y <= 0.55 and abs(x) <= (0.55 - y) * 0.75 else NONE


def chevron(x, y):  # a thick "^"
    d = y - (0.35 - abs(x) * 0.9)
    return WHITE if abs(x) <= 0.8 and -0.42 <= d <= 0.0 else NONE


def face(smile):
    def f(x, y):
        if not rounded_square(x, y, 0.92, 0.3):
            return NONE
        for ex in (-0.35, 0.35):
            if (x - ex) ** 2 + (y - 0.22) ** 2 <= 0.13 ** 2:
                return BLACK
        if smile:
            r = math.hypot(x, y + 0.05)
            if 0.36 <= r <= 0.5 and y < -0.15:
                return BLACK
        elif abs(y + 0.35) <= 0.07 and abs(x) <= 0.35:
            return BLACK
        return WHITE
    return f


def goal(x, y):  # a diamond with a soft halo
    d = abs(x) + abs(y)
    if d <= 0.55:
        return WHITE
    if d <= 1.0:
        return (1, 1, 1, (1.0 - d) / 0.45 * 0.6)
    return NONE


def enemy(x, y):  # a block with a darker core, so neighbours read as separate blocks
    if not rounded_square(x, y, 0.94, 0.12):
        return NONE
    if max(abs(x), abs(y)) <= 0.6:
        return (0.72, 0.72, 0.72, 1)
    return WHITE


def finger(x, y):  # a fingertip seen from above
    r = math.hypot(x / 0.7, (y - 0.1) / 0.85)
    if r <= 1:
        return WHITE if r > 0.8 else (1, 1, 1, 0.75)
    return NONE


def lock(x, y):
    if -0.85 <= y <= 0.1 and abs(x) <= 0.65:
        return BLACK if (x * x + (y + 0.35) ** 2 <= 0.12 ** 2) else WHITE
    r = math.hypot(x, y - 0.1)
    if y > 0.1 and 0.3 <= r <= 0.5:
        return WHITE
    return NONE


if __name__ == "__main__":
    for name, fn in (("arrow", arrow), ("chevron", chevron), ("player", face(False)), ("player_smile", face(True)),
                     ("goal", goal), ("enemy", enemy), ("finger", finger), ("lock", lock)):
        save(name, fn)
