#!/usr/bin/env python3
"""Pictures of the story scenes, written to assets/sprites/story: the conveyor belt surface, the
flat figure lying on it, the prologue's dot, two ramps for the dance's grey glitch and the ending's
credits picture (a card of ruled lines under a small figure)."""
import math
import os
import struct
import zlib

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "story"))


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with y from the top."""
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)
    print(name + ".png")


def belt(x, y):
    # Dark rubber with raised ribs and a yellow edge stripe.
    if x < 4 or x > 59:
        return (210, 170, 40, 255) if (y // 8) % 2 == 0 else (30, 30, 30, 255)
    rib = (y % 16) < 3
    g = 70 if rib else 42
    return (g, g, g + 4, 255)


def figure(x, y, w=64, h=128):
    # A small round-headed figure lying flat, seen from above: head, body, arms and legs.
    cx = w / 2
    def inside(px, py):
        if (px - cx) ** 2 + (py - 22) ** 2 < 15 ** 2:
            return True
        if abs(px - cx) < 11 and 34 < py < 82:
            return True
        if 38 < py < 46 and abs(px - cx) < 26:
            return True
        if 80 < py < 120 and 5 < abs(px - cx) < 13:
            return True
        return False
    return (240, 240, 245, 255) if inside(x, y) else (0, 0, 0, 0)


def dot(x, y):
    d = math.hypot(x - 31.5, y - 31.5) / 32
    a = max(0.0, 1 - d) ** 1.5
    return (255, 255, 255, int(255 * a))


def ramp(stops):
    def colour(x, _y):
        t = x / 255
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                f = (t - t0) / (t1 - t0)
                return tuple(round(a + (b - a) * f) for a, b in zip(c0, c1)) + (255,)
        return stops[-1][1] + (255,)
    return colour


def credits(x, y, w=512, h=288):
    # White card; a figure at the top, ruled "lines" of credits below, a border.
    if x < 6 or y < 6 or x >= w - 6 or y >= h - 6:
        return (40, 40, 48, 255)
    fx, fy = w / 2, 52
    if (x - fx) ** 2 + (y - fy) ** 2 < 20 ** 2:
        return (30, 30, 36, 255)
    if abs(x - fx) < 12 and 70 < y < 100:
        return (30, 30, 36, 255)
    row = (y - 120) // 22
    if y >= 120 and (y - 120) % 22 < 6 and row < 7:
        half = [150, 110, 170, 90, 140, 120, 60][row]
        if abs(x - w / 2) < half:
            return (70, 70, 80, 255)
    return (250, 250, 246, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("belt", 64, 64, belt)
    write_png("flat_figure", 64, 128, figure)
    write_png("dot", 64, 64, dot)
    write_png("ramp_dance_neon", 256, 4, ramp([(0.0, (10, 0, 30)), (0.4, (160, 0, 120)), (0.75, (0, 200, 220)), (1.0, (255, 255, 255))]))
    write_png("ramp_dance_ember", 256, 4, ramp([(0.0, (0, 0, 0)), (0.5, (180, 40, 10)), (0.85, (255, 200, 60)), (1.0, (255, 255, 240))]))
    write_png("credits", 512, 288, credits)


if __name__ == "__main__":
    main()
