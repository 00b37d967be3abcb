#!/usr/bin/env python3
"""Makes the dream scenes' sounds (trainyard, graveyard, playground, cube puzzle) with the helpers
of make_sounds.py: fixed seeds, mono, 22050 Hz, 16-bit.

    python3 tools/sounds/make_dream_sounds.py [--out assets/sounds]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sounds import (RATE, write_set, ambience, bell, decay, envelope, gain, highpass, lowpass, mix,  # noqa: E402
                         noise, normalize, note, pad, place, silence, sine, sweep, write_wav)


def walk_in():
    # 12 s: a train's distant rumble and steps coming closer; the hands' touch jumps to 9.8 s,
    # where a swell and a wheel screech crown it.
    out = gain(lowpass(noise(12.0, 501, 0.6), 180), 0.8)
    out = [s * (0.3 + 0.7 * i / len(out)) for i, s in enumerate(out)]
    for k in range(18):
        step = envelope(lowpass(noise(0.09, 510 + k, 0.9), 900 + 40 * k), 0.002, 0.07)
        out = place(out, gain(step, 0.2 + 0.03 * k), 0.5 + 0.5 * k)
    out = place(out, envelope(sweep(1400, 2600, 1.6, 0.25), 0.05, 0.9), 9.8)
    out = place(out, envelope(pad([note(45), note(52), note(57)], 2.2, 0.9, 7), 0.2, 1.2), 9.8)
    return normalize(out[: int(12.0 * RATE)], 0.8)


def into_light():
    # 2 s: a rising choir-like pad that the sinking coffin follows.
    rise = mix(sweep(220, 660, 2.0, 0.35), sweep(330, 990, 2.0, 0.2), pad([note(69), note(76)], 2.0, 0.5, 3))
    shine = gain(highpass(noise(2.0, 520, 0.4), 3000), 0.3)
    out = [s * (i / (2.0 * RATE)) for i, s in enumerate(mix(rise, shine))]
    return normalize(envelope(out, 0.05, 0.15), 0.8)


def head_click():
    # A loop of bony clicks at uneven gaps, 1.6 s long.
    out = silence(1.6)
    for at in (0.0, 0.23, 0.41, 0.77, 0.93, 1.31):
        click = decay(mix(highpass(noise(0.03, int(at * 100) + 530, 0.9), 2000), sine(1300, 0.03, 0.4)), 0.004)
        out = place(out, click, at)
    return normalize(out[: int(1.6 * RATE)], 0.6)


def post_impact():
    thud = decay(mix(sine(55, 1.2, 0.9), lowpass(noise(1.2, 540, 0.8), 300)), 0.25)
    ring = decay(sine(880, 1.2, 0.2), 0.5)
    return normalize(mix(thud, ring), 0.8)


def chime():
    out = []
    for k, n in enumerate((84, 88, 91, 96)):
        out = place(out, bell(note(n), 1.2, 0.5), 0.12 * k)
    return normalize(out, 0.6)


def track(seed, chords):
    # 40 s of slow pads: the playground's two ambiences, each starting when the other is 36 s in.
    out = []
    per = 40.0 / len(chords)
    for k, chord in enumerate(chords):
        out = place(out, envelope(pad([note(n) for n in chord], per + 1.0, 0.7, seed + k), 1.0, 1.5), k * per)
    music_box = []
    r = random.Random(seed)
    for b in range(32):
        music_box = place(music_box, gain(bell(note(r.choice(chords[b * len(chords) // 32]) + 24), 0.9), 0.12), b * 1.25)
    out = mix(out, music_box)
    out = out[: int(40.0 * RATE)]
    return normalize(envelope(out, 0.5, 2.0), 0.55)


def impact():
    boom = decay(mix(sweep(120, 35, 1.5, 0.9), lowpass(noise(1.5, 560, 0.9), 500)), 0.35)
    crack = envelope(highpass(noise(0.12, 561, 0.9), 1500), 0.001, 0.1)
    return normalize(mix(boom, crack), 0.9)


def door(f0, f1, seed):
    creak = mix(sweep(f0, f1, 1.6, 0.3, lambda x: math.sin(x) + 0.4 * math.sin(2.7 * x)),
                gain(highpass(noise(1.6, seed, 0.3), 1200), 0.3))
    return normalize(envelope(creak, 0.08, 0.4), 0.6)


def eject():
    down = mix(sweep(900, 60, 1.2, 0.5, lambda x: 1.0 if math.sin(x) > 0 else -1.0), sweep(450, 40, 1.2, 0.4))
    return normalize(envelope(lowpass(down, 2500), 0.01, 0.4), 0.7)


def spin():
    # A 4 s loop of a whirring, ratcheting cube: a hum with clicks at each quarter turn.
    hum = mix(sine(110, 4.0, 0.3), sine(165, 4.0, 0.15), lowpass(noise(4.0, 580, 0.3), 600))
    for k in range(12):
        hum = place(hum, decay(highpass(noise(0.05, 590 + k, 0.7), 1800), 0.01), k / 3.0)
    return normalize(hum[: int(4.0 * RATE)], 0.5)


def dream_step(seed):
    return normalize(envelope(lowpass(noise(0.16, seed, 0.9), 700), 0.003, 0.13), 0.5)


SOUNDS = {
    "dream_trainyard_ambience": lambda: ambience(601, 55.0),
    "dream_graveyard_ambience": lambda: ambience(602, 49.0),
    "dream_walk_in": walk_in,
    "dream_into_light": into_light,
    "dream_head_click": head_click,
    "dream_post_impact": post_impact,
    "dream_chime": chime,
    "dream_track_a": lambda: track(611, [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 55, 59]]),
    "dream_track_b": lambda: track(612, [[50, 53, 57], [55, 58, 62], [48, 52, 55], [53, 57, 60]]),
    "dream_impact": impact,
    "dream_door_open": lambda: door(300, 520, 621),
    "dream_door_close": lambda: door(520, 260, 622),
    "dream_eject": eject,
    "dream_spin": spin,
    "dream_step_1": lambda: dream_step(631),
    "dream_step_2": lambda: dream_step(632),
    "dream_figure_cry": lambda: normalize(envelope(sweep(600, 1500, 0.5, 0.5), 0.02, 0.2), 0.5),
}


def main():
    write_set(SOUNDS, __doc__)


if __name__ == "__main__":
    main()
