#!/usr/bin/env python3
"""Draws the start menu's pictures as small PNGs under assets/ (the results are committed).

  level_images/30..36    blank checkpoint pictures (1..29 are drawn from the campaign's sections:
                         python3 tools/campaign/make_sections.py --pictures)
  Checkmarks/check, uncheck
  sprites/menu/*         locked checkpoint, splash wheel and dot, connection signs, power icons
  conveyor_loop/0..3     the title page's conveyor, one frame per file

Run from anywhere: python3 tools/menu/make_menu_images.py
"""
import math
import os
import random
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# 3 x 5 digits, rows top to bottom.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y * self.w + x] = list(c)

    def shape(self, inside, c):
        # inside(u, v) with u, v in -1..1 (v up); four samples per pixel smooth the edge.
        for y in range(self.h):
            for x in range(self.w):
                hits = sum(inside((x + sx) / self.w * 2 - 1, 1 - (y + sy) / self.h * 2)
                           for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)))
                if hits:
                    self.px[y * self.w + x] = [c[0], c[1], c[2], int(c[3] * hits / 4)]

    def number(self, text, x, y, scale, c):
        for ch in text:
            for r, row in enumerate(DIGITS[ch]):
                for k, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 4 * scale

    def save(self, rel):
        path = os.path.join(ASSETS, rel + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def checkpoint_shot(n):
    """A blank checkpoint picture with its number (the placeholder plan below n 30 is kept for a
    section that has no scene yet)."""
    c = Canvas(128, 72, (18, 20, 26, 255))
    rnd = random.Random(n)
    if n <= 29:
        hue = (n * 0.137) % 1.0
        floor = tuple(int(40 + 30 * math.sin(6.283 * (hue + k / 3))) for k in range(3)) + (255,)
        c.rect(8, 8, 120, 64, floor)
        c.rect(8, 8, 120, 11, (200, 200, 210, 255))
        c.rect(8, 61, 120, 64, (200, 200, 210, 255))
        c.rect(8, 8, 11, 64, (200, 200, 210, 255))
        c.rect(117, 8, 120, 64, (200, 200, 210, 255))
        c.rect(117, 30, 120, 42, (90, 230, 120, 255))  # the exit
        for _ in range(1 + n % 4):  # robots
            x, y = rnd.randint(30, 105), rnd.randint(16, 56)
            c.rect(x - 2, y - 2, x + 3, y + 3, (230, 70, 60, 255))
        for _ in range(1 + n % 2):  # terminals
            x, y = rnd.randint(30, 105), rnd.randint(16, 56)
            c.rect(x - 2, y - 2, x + 3, y + 3, (80, 160, 255, 255))
        c.rect(14, 32, 19, 37, (255, 200, 80, 255))  # the avatar at the checkpoint
    else:
        c.rect(8, 8, 120, 64, (50, 52, 58, 255))
    c.number(str(n - 1), 12, 14, 3, (255, 255, 255, 230))
    c.save("level_images/%d" % n)


def main():
    for n in range(30, 37):
        checkpoint_shot(n)

    ring = lambda r0, r1: (lambda u, v: r0 * r0 <= u * u + v * v <= r1 * r1)
    disc = lambda r: (lambda u, v: u * u + v * v <= r * r)

    check = Canvas(32, 32)
    check.shape(lambda u, v: abs(v - (-0.9 * u - 0.1 if u > -0.25 else 1.2 * u + 0.42)) < 0.17 and -0.7 < u < 0.8 and v < 0.75,
                (90, 230, 120, 255))
    check.save("Checkmarks/check")
    uncheck = Canvas(32, 32)
    uncheck.shape(lambda u, v: (abs(u - v) < 0.18 or abs(u + v) < 0.18) and abs(u) < 0.7 and abs(v) < 0.7, (230, 80, 70, 255))
    uncheck.save("Checkmarks/uncheck")

    locked = Canvas(128, 72, (40, 40, 44, 255))
    lock = lambda u, v: (abs(u) < 0.22 and -0.55 < v < 0.05) or (0.1 < v < 0.5 and 0.12 <= math.hypot(u * 1.78, (v - 0.1) * 1.0) * 0.5 <= 0.2 and v > 0.05)
    locked.shape(lock, (200, 200, 205, 255))
    locked.save("sprites/menu/locked")

    wheel = Canvas(64, 64)
    wheel.shape(lambda u, v: 0.6 <= math.hypot(u, v) <= 0.9 and (math.atan2(v, u) % 1.2566) < 0.9, (255, 255, 255, 255))
    wheel.save("sprites/menu/wheel")
    dot = Canvas(16, 16)
    dot.shape(disc(0.8), (255, 255, 255, 255))
    dot.save("sprites/menu/dot")
    white = Canvas(4, 4, (255, 255, 255, 255))
    white.save("sprites/menu/white")

    for name, on in (("wifi_on", True), ("wifi_off", False)):
        s = Canvas(32, 32)
        col = (120, 230, 140, 255) if on else (140, 140, 150, 255)
        s.shape(lambda u, v: v > -0.6 and any(r - 0.12 <= math.hypot(u, v + 0.6) <= r for r in (0.35, 0.75, 1.15))
                and abs(math.atan2(v + 0.6, u) - 1.5708) < 0.75 or math.hypot(u, v + 0.6) < 0.12, col)
        if not on:
            for i in range(32):
                s.rect(i, i, i + 2, i + 1, (230, 80, 70, 255))
        s.save("sprites/menu/" + name)

    icons = {
        "power_slowmo": lambda u, v: ring(0.55, 0.8)(u, v) or (abs(u) < 0.08 and 0 < v < 0.5) or (abs(v) < 0.08 and 0 < u < 0.35),
        "power_decoy": lambda u, v: disc(0.3)(u, v - 0.35) or (abs(u) < 0.45 - 0.3 * (v + 0.8) and -0.8 < v < 0.0),
        "power_rewind": lambda u, v: (abs(v) < 0.7 * (1 - abs(u + 0.35) / 0.45) and -0.8 < u < 0.1) or
                                      (abs(v) < 0.7 * (1 - abs(u - 0.4) / 0.45) and -0.05 < u < 0.85),
    }
    for name, f in icons.items():
        s = Canvas(32, 32)
        s.shape(f, (255, 255, 255, 255))
        s.save("sprites/menu/" + name)

    # The conveyor: slanted belt slats moving one quarter of their spacing per frame.
    for frame in range(4):
        s = Canvas(128, 16, (30, 32, 38, 255))
        for x in range(128):
            for y in range(2, 14):
                if ((x + y + frame * 4) // 8) % 2 == 0:
                    s.put(x, y, (120, 124, 132, 255))
        s.rect(0, 0, 128, 2, (200, 160, 60, 255))
        s.rect(0, 14, 128, 16, (200, 160, 60, 255))
        s.save("conveyor_loop/%d" % frame)


if __name__ == "__main__":
    main()
