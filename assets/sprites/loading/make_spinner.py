#!/usr/bin/env python3
"""Draws the loading scene's spinner: a ring of twelve dashes fading from a bright head, 64 x 64.

Run from anywhere: python3 assets/sprites/loading/make_spinner.py
"""
import math
import os
import struct
import zlib

SIZE = 64
HERE = os.path.dirname(os.path.abspath(__file__))
DASHES = 12


def coverage(px, py):
    r = math.hypot(px, py)
    if r < 0.55 or r > 0.95:
        return 0.0
    # Angle measured clockwise from the top, so the head leads as the graphic turns clockwise.
    ang = math.atan2(px, py) % (2 * math.pi)
    slot = ang / (2 * math.pi) * DASHES
    frac = slot - math.floor(slot)
    if frac > 0.62:
        return 0.0
    k = int(math.floor(slot))
    # The head is the last dash clockwise; the tail fades behind it.
    return 0.12 + 0.88 * (k + 1) / DASHES


def main():
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = 0.0
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                px = (x + sx) / SIZE * 2 - 1
                py = 1 - (y + sy) / SIZE * 2
                acc += coverage(px, py) / 4
            row += bytes([255, 255, 255, int(round(acc * 255))])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, "spinner.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
