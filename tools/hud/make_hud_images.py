#!/usr/bin/env python3
"""Draws the HUD's and the settings' icons and the level-1 tutorial pictures under
assets/sprites/hud/ (the results are committed).

  pause, sound_on, sound_off, music_on, music_off, stick, tap, battery_full, battery_low,
  speed_slow, speed_normal, hover_circle, knob      icons, white on clear
  frame                                              the pad highlight's outline (sliced, 6 px edges)
  tuto_rewind                                        the tutorial picture: the rewind button and a path
  flip_0..3                                          the tutorial flip-book: a tap, the walk, the arrival

Run from anywhere: python3 tools/hud/make_hud_images.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu"))
from make_menu_images import Canvas  # noqa: E402

W = (255, 255, 255, 255)


def disc(r, cx=0, cy=0):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(r0, r1, cx=0, cy=0):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def any_of(*fs):
    return lambda u, v: any(f(u, v) for f in fs)


def speaker(u, v):
    return box(-0.8, -0.25, -0.45, 0.25)(u, v) or (-0.45 <= u <= 0.05 and abs(v) <= 0.25 + (u + 0.45) * 1.2)


def icon(name, f, size=48, col=W):
    c = Canvas(size, size)
    c.shape(f, col)
    c.save("sprites/hud/" + name)


def main():
    icon("pause", any_of(box(-0.5, -0.6, -0.15, 0.6), box(0.15, -0.6, 0.5, 0.6)))
    waves = lambda u, v: u > 0.15 and any(r - 0.1 <= math.hypot(u, v) <= r for r in (0.45, 0.75)) and abs(v) < u * 1.1
    icon("sound_on", any_of(speaker, waves))
    icon("sound_off", any_of(speaker, lambda u, v: 0.2 < u < 0.85 and (abs(u - 0.52 - v) < 0.1 or abs(u - 0.52 + v) < 0.1)
                             and abs(v) < 0.35))
    note = any_of(disc(0.22, -0.35, -0.5), disc(0.22, 0.45, -0.35), box(-0.18, -0.5, -0.08, 0.6), box(0.62, -0.35, 0.72, 0.75),
                  lambda u, v: -0.18 <= u <= 0.72 and 0.45 + u * 0.17 <= v <= 0.7 + u * 0.17)
    icon("music_on", note)
    icon("music_off", any_of(note, lambda u, v: abs(u + v) < 0.1 and abs(u) < 0.85))
    icon("stick", any_of(ring(0.62, 0.8), disc(0.32, 0.15, 0.12)))
    icon("tap", any_of(disc(0.16, 0, 0.45), ring(0.3, 0.4, 0, 0.45), box(-0.12, -0.8, 0.12, 0.4), box(0.12, -0.8, 0.5, -0.05)))
    shell = lambda u, v: (box(-0.8, -0.4, 0.65, 0.4)(u, v) and not box(-0.68, -0.28, 0.53, 0.28)(u, v)) or box(0.65, -0.15, 0.8, 0.15)(u, v)
    icon("battery_full", any_of(shell, box(-0.6, -0.2, 0.45, 0.2)))
    icon("battery_low", any_of(shell, box(-0.6, -0.2, -0.3, 0.2)))
    icon("speed_slow", any_of(ring(0.6, 0.8), box(-0.06, 0, 0.06, 0.5), lambda u, v: abs(v + u * 0.6) < 0.07 and -0.5 < u < 0))
    icon("speed_normal", any_of(lambda u, v: abs(v) < 0.6 * (1 - (u + 0.5) / 1.1) and -0.5 < u < 0.6))
    icon("hover_circle", disc(0.95), 64)
    icon("knob", disc(0.9), 32)
    icon("frame", lambda u, v: not box(-0.62, -0.62, 0.62, 0.62)(u, v), 20)

    # The tutorial picture: a dark card, the rewind button at the right, a dotted path back.
    pic = Canvas(256, 144, (18, 20, 28, 255))
    pic.shape(ring(0.2, 0.3, 0.62, 0), (230, 40, 40, 255))
    pic.shape(lambda u, v: (u - 0.62) ** 2 + v * v * 3 < 0.012, W)
    for i in range(9):
        x = int(30 + i * 16)
        pic.rect(x, 96 - i * 2, x + 8, 100 - i * 2, (240, 160, 50, 255))
    pic.shape(disc(0.07, -0.78, -0.33), (120, 200, 255, 255))
    pic.save("sprites/hud/tuto_rewind")

    # The flip-book: a tap ring grows where the finger lands, the avatar walks there.
    for f in range(4):
        s = Canvas(128, 72, (24, 26, 34, 255))
        s.rect(0, 56, 128, 72, (60, 64, 76, 255))
        x = 20 + f * 22
        s.rect(x, 40, x + 12, 56, (120, 200, 255, 255))
        r = 4 + 3 * f
        s.shape(lambda u, v, r=r: r - 2 <= math.hypot((u - 0.7) * 64, (v + 0.55) * 36) <= r, (240, 160, 50, 255))
        s.save("sprites/hud/flip_%d" % f)


if __name__ == "__main__":
    main()
