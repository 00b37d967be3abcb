#!/usr/bin/env python3
"""Makes the terminal overlay's sounds: its start-up chime and the three tab-switching blips that
take turns (each a little higher), with the helpers of make_sounds.py.

    python3 tools/sounds/make_overlay_sounds.py [--out assets/sounds]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sounds as snd  # noqa: E402


def startup():
    # A rising sweep under two bells: the terminal powering on.
    sweep = snd.envelope(snd.sweep(180, 720, 0.45, 0.35), 0.02, 0.2)
    hum = snd.lowpass(snd.noise(0.6, 41, 0.25), 900)
    bells = snd.mix(snd.bell(snd.note(72), 0.7, 0.4), snd.place(snd.silence(0.8), snd.bell(snd.note(79), 0.6, 0.35), 0.15))
    return snd.normalize(snd.mix(snd.place(snd.silence(0.9), sweep, 0), snd.envelope(hum, 0.05, 0.4), bells), 0.7)


def switch(n):
    # The first 0.05 s is skipped when it plays: a short lead of silence keeps the blip whole.
    blip = snd.envelope(snd.square(snd.note(76 + 3 * n), 0.07, 0.35), 0.003, 0.05)
    tick = snd.envelope(snd.highpass(snd.noise(0.02, 50 + n, 0.4), 2000), 0.001, 0.015)
    return snd.normalize(snd.concat(snd.silence(0.05), snd.mix(blip, tick)), 0.6)


SOUNDS = {
    "overlay_startup": startup,
    "overlay_switch_0": lambda: switch(0),
    "overlay_switch_1": lambda: switch(1),
    "overlay_switch_2": lambda: switch(2),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds"))
    args = ap.parse_args()
    for name, make in SOUNDS.items():
        snd.write_wav(os.path.join(args.out, name + ".wav"), [max(-1.0, min(1.0, s)) for s in make()])


if __name__ == "__main__":
    main()
