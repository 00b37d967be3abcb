#!/usr/bin/env python3
"""Makes the twenty audio logs of the story files, "logs/logs_0.mp3" .. "logs_19.mp3" in the
streaming-assets folder (file number n plays the log numbered n - 1).

Each log is a garbled recording: a hiss bed under bursts of a buzzing, formant-filtered "voice"
whose pitch wanders like speech, with a click at each end. Seeded by the log's number, so a run
always writes the same sound. Mono, 22050 Hz, written as MPEG layer III through libsndfile.

    python3 tools/story/make_logs.py [--out assets/streaming/logs]
"""
import argparse
import ctypes
import ctypes.util
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sounds"))
import make_sounds as snd  # noqa: E402

RATE = snd.RATE
SF_FORMAT_MPEG = 0x230000
SF_FORMAT_MPEG_LAYER_III = 0x0082
SFM_WRITE = 0x20


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def syllable(freq, seconds, seed):
    """A buzz through two moving band filters: enough like a voice to read as one, never words."""
    r = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    f1, f2 = r.uniform(300, 800), r.uniform(900, 2200)
    lp1 = lp2 = 0.0
    for i in range(n):
        t = i / n
        f = freq * (1 + 0.08 * math.sin(math.tau * t * r.uniform(0.5, 1.5)))
        phase += f / RATE
        buzz = 2 * (phase % 1) - 1
        a1 = min(1.0, math.tau * f1 * (1 + 0.3 * t) / RATE)
        a2 = min(1.0, math.tau * f2 * (1 - 0.2 * t) / RATE)
        lp1 += a1 * (buzz - lp1)
        lp2 += a2 * (buzz - lp2)
        out.append(0.6 * lp1 + 0.4 * (lp2 - lp1))
    return snd.envelope(out, 0.02, 0.05)


def log(number):
    r = random.Random(1000 + number)
    seconds = 6.0 + (number % 5)
    base = snd.gain(snd.highpass(snd.noise(seconds, 2000 + number), 800), 0.06)
    voice_pitch = r.uniform(95, 150)
    t = 0.4
    while t < seconds - 0.6:
        length = r.uniform(0.12, 0.35)
        base = snd.place(base, snd.gain(syllable(voice_pitch * r.uniform(0.85, 1.2), length, r.random()), 0.7), t)
        t += length + (r.uniform(0.25, 0.6) if r.random() < 0.25 else r.uniform(0.02, 0.08))
    click = snd.envelope(snd.noise(0.03, 3000 + number), 0.001, 0.02)
    base = snd.place(base, snd.gain(click, 0.5), 0.05)
    base = snd.place(base, snd.gain(click, 0.5), seconds - 0.1)
    return snd.normalize(base, 0.7)


def write_mp3(path, samples):
    lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo(0, RATE, 1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0, 0)
    f = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not f:
        raise SystemExit("libsndfile cannot write MPEG audio to " + path)
    data = (ctypes.c_float * len(samples))(*samples)
    lib.sf_writef_float(f, data, len(samples))
    lib.sf_close(f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "streaming", "logs"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for n in range(20):
        write_mp3(os.path.join(args.out, "logs_%d.mp3" % n), log(n))


if __name__ == "__main__":
    main()
