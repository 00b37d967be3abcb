#!/usr/bin/env python3
"""The memory street's sounds, on the same synthesis helpers as make_sounds.py:
- memory_clap.wav: a small crowd clapping, one loop of uneven hand claps;
- memory_dissolve.wav: the rising shimmer of a figure coming apart.
Fixed seeds: a run writes the same bytes."""
import random

import make_sounds as s


def clap_loop():
    rng = random.Random(7)
    length = 2.0
    base = s.silence(length)
    for hands in range(6):
        t = rng.uniform(0, 0.25)
        while t < length - 0.1:
            hit = s.decay(s.highpass(s.noise(0.06, rng.randint(0, 9999), 1.0), 900), 0.03)
            base = s.place(base, s.gain(hit, rng.uniform(0.4, 0.8)), t)
            t += rng.uniform(0.42, 0.55)
    return s.normalize(s.loop_seamless(base, 0.05), 0.7)


def dissolve():
    rise = s.envelope(s.sweep(300, 1400, 1.6, 0.4), 0.05, 0.8)
    fizz = s.envelope(s.highpass(s.noise(1.6, 31, 0.5), 2500), 0.2, 1.0)
    return s.normalize(s.mix(rise, fizz), 0.6)


SOUNDS = {"memory_clap": clap_loop, "memory_dissolve": dissolve}


def main():
    s.write_set(SOUNDS, __doc__)


if __name__ == "__main__":
    main()
