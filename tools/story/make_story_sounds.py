#!/usr/bin/env python3
"""Sounds of the story scenes: the robot-dance music (75 s, at a lower rate to stay small), the
dream's clock, the prologue's four phase sounds, the intro's drone loops, flicker and zoom.
Written to assets/sounds/story; built from the shared helpers of tools/sounds/make_sounds.py."""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sounds"))
import make_sounds as ms  # noqa: E402

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds", "story"))


def write(name, samples, rate=ms.RATE):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    print(name + ".wav")


def dance(seconds=75, rate=11025):
    """A stiff electro beat at 124 bpm: kick, clap, a square bass line and a bleep."""
    beat = 60 / 124
    n = int(seconds * rate)
    out = [0.0] * n
    bass = [45, 45, 48, 43]
    for i in range(n):
        t = i / rate
        b = t / beat
        ph = b % 1
        kick = math.sin(math.tau * (50 + 90 * math.exp(-ph * 18)) * ph * beat) * math.exp(-ph * 7) * 0.7
        clap = 0.0
        if int(b) % 2 == 1 and ph < 0.15:
            clap = (((i * 1103515245 + 12345) >> 8) % 2000 / 1000 - 1) * math.exp(-ph * 30) * 0.25
        note = bass[int(b / 4) % 4]
        f = 440 * 2 ** ((note - 69) / 12)
        sq = 0.18 if (t * f) % 1 < 0.5 else -0.18
        sq *= 0.6 + 0.4 * math.exp(-((b * 2) % 1) * 4)
        bleep = 0.0
        if int(b * 2) % 8 == 3:
            bleep = math.sin(math.tau * f * 4 * t) * 0.12 * math.exp(-((b * 2) % 1) * 6)
        fade = min(1.0, t / 0.5, (seconds - t) / 2)
        out[i] = (kick + clap + sq + bleep) * 0.8 * fade
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("dance_music", dance(), 11025)
    write("clock_to_dream", ms.normalize(ms.concat(*[ms.concat(ms.decay(ms.sine(1800 if k % 2 else 1400, 0.05), 0.02),
                                                              ms.silence(0.45)) for k in range(6)])))
    write("prologue_gather", ms.normalize(ms.envelope(ms.sweep(180, 720, 1.6, 0.5), 0.2, 0.6), 0.5))
    write("prologue_complete", ms.normalize(ms.decay(ms.mix(ms.bell(523, 2.5), ms.bell(784, 2.5, 0.6)), 1.8), 0.6))
    write("prologue_complete_low", ms.normalize(ms.envelope(ms.pad([65, 98], 2.5, 1.0, 3), 0.3, 1.2), 0.5))
    write("prologue_grey", ms.normalize(ms.envelope(ms.sweep(900, 120, 1.5, 0.6), 0.05, 0.8), 0.5))
    for k, (f, seed) in enumerate(((55, 1), (62, 2), (49, 3))):
        write("intro_drone_%d" % k, ms.normalize(ms.loop_seamless(ms.lowpass(ms.mix(
            ms.pad([f, f * 1.5, f * 2.01], 10, 1.0, seed), ms.gain(ms.noise(10, seed), 0.15)), 900), 1.0), 0.45))
    write("intro_flicker", ms.normalize(ms.concat(*[ms.concat(ms.gain(ms.noise(0.04, 7 + k), 0.8), ms.silence(0.06))
                                                   for k in range(12)]), 0.5))
    write("intro_red_zoom", ms.normalize(ms.envelope(ms.mix(ms.sweep(90, 40, 2.5, 0.8), ms.gain(ms.noise(2.5, 9), 0.2)),
                                                     0.02, 1.5), 0.7))


if __name__ == "__main__":
    main()
