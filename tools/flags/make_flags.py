#!/usr/bin/env python3
"""Writes assets/streaming/flags-mini/<code>.png: small generated flags (stripes and a disc in
colours drawn from the code) for the countries the maker's pictures name most, and "us", the
flag every missing one falls back to.

Run from anywhere: python3 tools/flags/make_flags.py
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "servers"))
from reference_server import png  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "assets", "streaming", "flags-mini")
CODES = ("us ca mx br ar cl co pe gb ie fr de nl be es pt it ch at se no fi dk pl cz hu ro gr tr ru ua "
         "cn jp kr in id th vn ph my sg au nz za ng eg ke ma il sa ae").split()
W, H = 24, 16


def flag(code):
    rnd = random.Random(code)
    colours = [(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256), 255) for _ in range(3)]
    vertical = rnd.random() < 0.5
    disc = rnd.random() < 0.4

    def pixel(x, y):
        if disc and (x - W / 2 + 0.5) ** 2 + (y - H / 2 + 0.5) ** 2 < 16:
            return (255, 255, 255, 255)
        band = x * 3 // W if vertical else y * 3 // H
        return colours[band]

    return png(W, H, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    for code in CODES:
        with open(os.path.join(OUT, code + ".png"), "wb") as f:
            f.write(flag(code))
    print("wrote %d flags to %s" % (len(CODES), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
