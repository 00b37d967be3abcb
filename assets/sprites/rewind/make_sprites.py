#!/usr/bin/env python3
"""Draws the rewind button's two icons as 64 x 64 PNGs: a disc with the symbol cut out, so the
button's fill colour shows the disc and the HUD behind shows through the symbol.

Run from anywhere: python3 assets/sprites/rewind/make_sprites.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("grid_sprites", os.path.join(HERE, "..", "grid", "make_sprites.py"))
grid = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(grid)


def left_triangle(x, y, tip, base, half):  # points left, tip at x = tip, flat side at x = base
    if not tip <= x <= base:
        return False
    return abs(y) <= half * (x - tip) / (base - tip)


def disc_without(symbol):
    def pixel(x, y):
        r = (x * x + y * y) ** 0.5
        if r > 0.94:
            return grid.NONE
        return grid.NONE if symbol(x, y) else grid.WHITE

    return pixel


def rewind(x, y):  # two triangles pointing back
    return left_triangle(x, y, -0.6, -0.02, 0.42) or left_triangle(x, y, -0.02, 0.56, 0.42)


def play(x, y):  # one triangle pointing forward
    return left_triangle(-x + 0.08, y, -0.5, 0.5, 0.5)


if __name__ == "__main__":
    grid.save("rewind", disc_without(rewind), HERE, 64)
    grid.save("play", disc_without(play), HERE, 64)
