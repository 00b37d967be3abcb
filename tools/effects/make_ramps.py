#!/usr/bin/env python3
"""Colour ramps for the grey ramp effect (brightness picks the column): a cold night ramp and
a warm dusk ramp, 256 x 4 pixels each, written to assets/sprites/fx."""
import os
import struct
import zlib

RAMPS = {
    "ramp_night": [(0.0, (6, 8, 22)), (0.45, (40, 70, 120)), (0.8, (150, 200, 230)), (1.0, (245, 250, 255))],
    "ramp_dusk": [(0.0, (20, 6, 18)), (0.4, (120, 40, 60)), (0.75, (235, 140, 70)), (1.0, (255, 240, 200))],
}


def colour_at(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            return tuple(round(a + (b - a) * f) for a, b in zip(c0, c1))
    return stops[-1][1]


def write_png(path, width, height, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "fx"))
    os.makedirs(out, exist_ok=True)
    for name, stops in RAMPS.items():
        row = [v for x in range(256) for v in colour_at(stops, x / 255)]
        write_png(os.path.join(out, name + ".png"), 256, 4, [row] * 4)
        print(name + ".png")


if __name__ == "__main__":
    main()
