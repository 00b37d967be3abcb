#!/usr/bin/env python3
"""Makes the game's sound effects, ambience loops and music beds as small WAV files.

Everything is synthesised from sines, square waves and filtered noise with fixed seeds, so a run
always writes the same bytes. Mono, 22050 Hz, 16-bit. Loops are cross-faded end into start so they
repeat without a click.

    python3 tools/sounds/make_sounds.py [--out assets/sounds]
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def sine(freq, seconds, amp=1.0, phase=0.0):
    n = int(seconds * RATE)
    w = TAU * freq / RATE
    return [amp * math.sin(phase + w * i) for i in range(n)]


def square(freq, seconds, amp=1.0, duty=0.5):
    n = int(seconds * RATE)
    period = RATE / freq
    return [amp if (i % period) < duty * period else -amp for i in range(n)]


def noise(seconds, seed, amp=1.0):
    r = random.Random(seed)
    return [amp * (r.random() * 2 - 1) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff):
    """One-pole low-pass filter."""
    a = 1 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def envelope(samples, attack, release, hold=None):
    """Linear attack, then a hold, then an exponential-ish release to silence at the end."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i, s in enumerate(samples):
        g = 1.0
        if i < a:
            g = i / a
        left = n - i
        if left < r:
            g *= (left / r) ** 2
        out.append(s * g)
    return out


def decay(samples, seconds):
    """Exponential decay with the given time constant."""
    k = 1.0 / max(1e-6, seconds * RATE)
    return [s * math.exp(-k * i) for i, s in enumerate(samples)]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, s in enumerate(t):
            out[i] += s
    return out


def place(base, track, at_seconds):
    start = int(at_seconds * RATE)
    need = start + len(track)
    if len(base) < need:
        base = base + [0.0] * (need - len(base))
    for i, s in enumerate(track):
        base[start + i] += s
    return base


def concat(*tracks):
    out = []
    for t in tracks:
        out.extend(t)
    return out


def gain(samples, g):
    return [s * g for s in samples]


def normalize(samples, peak=0.8):
    m = max((abs(s) for s in samples), default=0.0)
    return samples if m == 0 else [s * peak / m for s in samples]


def sweep(f0, f1, seconds, amp=1.0, shape=math.sin):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / max(1, n - 1)
        phase += TAU * f / RATE
        out.append(amp * shape(phase))
    return out


def loop_seamless(samples, fade_seconds):
    """Cross-fades the tail into the head, giving a loop len(samples) - fade long."""
    f = int(fade_seconds * RATE)
    body = samples[: len(samples) - f]
    tail = samples[len(samples) - f:]
    for i in range(f):
        t = i / f
        body[i] = body[i] * t + tail[i] * (1 - t)
    return body


def bell(freq, seconds, amp=1.0):
    parts = [(1.0, 1.0), (2.0, 0.5), (3.01, 0.25), (4.2, 0.12)]
    tone = mix(*[decay(sine(freq * m, seconds, a), seconds / (1 + m)) for m, a in parts])
    return envelope(gain(tone, amp), 0.004, 0.05)


def pad(freqs, seconds, amp=1.0, seed=0):
    r = random.Random(seed)
    voices = []
    for f in freqs:
        for detune in (-0.6, 0.6):
            voices.append(sine(f + detune, seconds, amp / (2 * len(freqs)), r.random() * TAU))
    return mix(*voices)


def note(n):
    """MIDI note number to Hz."""
    return 440.0 * 2 ** ((n - 69) / 12)


# ---------------------------------------------------------------- the sounds

def typing():
    click = envelope(highpass(noise(0.035, 11, 0.9), 2500), 0.0005, 0.03)
    tick = decay(sine(1800, 0.035, 0.4), 0.006)
    return mix(click, tick)


def death():
    fall = envelope(sweep(660, 70, 1.1, 0.6, lambda p: math.copysign(1, math.sin(p)) * 0.6 + math.sin(p) * 0.4), 0.005, 0.4)
    crunch = envelope(lowpass(noise(0.5, 21, 1.0), 1200), 0.001, 0.45)
    return mix(fall, crunch)


def hack():
    out = []
    for k, n in enumerate([72, 79, 76, 84, 79, 88]):
        out = place(out, envelope(square(note(n), 0.08, 0.35, 0.25), 0.002, 0.04), k * 0.07)
    out = place(out, envelope(lowpass(noise(0.5, 31, 0.3), 3000), 0.01, 0.3), 0.0)
    return out


def robot_beep(freq, count, seed):
    out = []
    for k in range(count):
        out = place(out, envelope(square(freq, 0.09, 0.4, 0.5), 0.002, 0.03), k * 0.14)
    return mix(out, envelope(lowpass(noise(0.1, seed, 0.05), 800), 0.001, 0.05))


def robot_alert():
    return envelope(concat(sweep(500, 1400, 0.25, 0.5, lambda p: math.copysign(1, math.sin(p))),
                           sweep(1400, 500, 0.25, 0.5, lambda p: math.copysign(1, math.sin(p)))), 0.005, 0.05)


def step(seed, tone):
    thump = decay(lowpass(noise(0.12, seed, 1.0), 400), 0.02)
    body = decay(sine(tone, 0.12, 0.5), 0.025)
    return envelope(mix(thump, body), 0.001, 0.03)


def ambience(seed, root, seconds=12.0, fade=1.5):
    total = seconds + fade
    r = random.Random(seed)
    drone = pad([root, root * 1.5, root * 2.0], total, 0.5, seed)
    wind = lowpass(noise(total, seed + 1, 0.5), 350)
    # A slow swell over the whole loop (whole cycles, so the loop point matches).
    swell = [0.75 + 0.25 * math.sin(TAU * 2 * i / (seconds * RATE)) for i in range(len(wind))]
    wind = [w * s for w, s in zip(wind, swell)]
    blips = []
    for _ in range(6):
        at = r.uniform(0.5, seconds - 1.0)
        blips = place(blips, gain(bell(r.choice([note(84), note(88), note(91)]), 0.6), 0.08), at)
    return normalize(loop_seamless(mix(drone, wind, blips), fade), 0.5)


def music_bed(chords, seconds_per_chord, seed, pulse_note, tempo_beats):
    fade = 1.0
    body = []
    t = 0.0
    for k, chord in enumerate(chords):
        p = envelope(pad([note(n) for n in chord], seconds_per_chord + fade, 0.6, seed + k), 0.6, 1.2)
        body = place(body, p, t)
        t += seconds_per_chord
    length = t + fade
    beat = length - fade
    pulses = []
    n_beats = tempo_beats
    for b in range(n_beats):
        at = b * beat / n_beats
        pulses = place(pulses, gain(envelope(lowpass(square(note(pulse_note), 0.18, 0.5), 900), 0.002, 0.12), 0.3), at)
    bass = []
    for k, chord in enumerate(chords):
        bass = place(bass, envelope(sine(note(chord[0] - 12), seconds_per_chord, 0.35), 0.05, 0.3), k * seconds_per_chord)
    total = mix(body, pulses, bass)
    total = total + [0.0] * (int(length * RATE) - len(total))
    return normalize(loop_seamless(total[: int(length * RATE)], fade), 0.6)


def swing_creak():
    # Two creaks of a chain swing per period (about 2.7 s): a rubbed squeak rising, then falling.
    period = 2.7
    out = []
    for k, (f0, f1) in enumerate([(520, 760), (700, 480)]):
        rub = mix(sweep(f0, f1, 0.45, 0.35, lambda x: math.sin(x) + 0.3 * math.sin(3 * x)),
                  gain(highpass(noise(0.45, 70 + k, 0.3), 1500), 0.4))
        out = place(out, envelope(rub, 0.06, 0.2), k * period / 2 + 0.2)
    out = out + [0.0] * (int(period * RATE) - len(out))
    return normalize(out[: int(period * RATE)], 0.5)


def ui_click():
    return envelope(mix(decay(sine(2200, 0.05, 0.5), 0.008), highpass(noise(0.05, 51, 0.3), 3000)), 0.0005, 0.03)


def ui_back():
    return envelope(sweep(1200, 600, 0.09, 0.5), 0.001, 0.04)


def alarm():
    seg = []
    for k in range(4):
        f = 880 if k % 2 == 0 else 660
        seg = concat(seg, envelope(square(f, 0.25, 0.45, 0.5), 0.005, 0.02))
    return lowpass(seg, 5000)


def file_collected():
    out = []
    for k, n in enumerate([76, 81, 88]):
        out = place(out, bell(note(n), 0.5, 0.6), k * 0.08)
    return out


def finished_ring():
    return mix(bell(note(72), 1.6, 0.5), bell(note(79), 1.6, 0.4), bell(note(84), 1.6, 0.3))


def minigame_complete():
    out = []
    for k, n in enumerate([72, 76, 79, 84]):
        out = place(out, envelope(square(note(n), 0.12, 0.3, 0.3), 0.002, 0.05), k * 0.1)
    return place(out, bell(note(96), 0.8, 0.4), 0.4)


def grid_move():
    return envelope(mix(square(note(67), 0.06, 0.3, 0.25), decay(sine(note(79), 0.06, 0.3), 0.015)), 0.001, 0.03)


def door_slide(f0, f1, seed):
    # A pneumatic hiss over a low motor sweep, a third of a second like the leaves' stroke.
    hiss = envelope(highpass(noise(0.4, seed, 0.35), 2500), 0.02, 0.15)
    motor = envelope(sweep(f0, f1, 0.4, 0.4), 0.02, 0.12)
    thud = decay(sine(70, 0.15, 0.5), 0.05)
    return mix(hiss, motor, place([], thud, 0.33))


def wire_hum():
    # A mains buzz, quiet for the first 4.43 s; the wires jump the clip there when they surge, so
    # the loud crackle starts with the glow.
    quiet_len, loud_len = 4.43, 3.6
    def buzz(seconds, amp, seed):
        base = mix(sine(50, seconds, amp), sine(100, seconds, amp * 0.6), square(150, seconds, amp * 0.15))
        return mix(base, highpass(noise(seconds, seed, amp * 0.25), 2500))
    quiet = buzz(quiet_len, 0.08, 41)
    loud = envelope(buzz(loud_len, 0.45, 42), 0.02, 0.6)
    crackle = []
    r = random.Random(43)
    for k in range(28):
        crackle = place(crackle, decay(highpass(noise(0.05, 44 + k, 0.6), 1500), 0.012), r.uniform(0, loud_len - 0.1))
    return concat(quiet, mix(loud, crackle))


def centrifuge_spin():
    whir = envelope(sweep(60, 240, 4.0, 0.4, lambda p: math.copysign(1, math.sin(p)) * 0.3 + math.sin(p) * 0.7), 0.4, 1.2)
    air = envelope(lowpass(noise(4.0, 51, 0.35), 900), 0.6, 1.5)
    return mix(whir, air)


def turret_hacking():
    out = []
    for k in range(12):
        out = place(out, envelope(square(note(76 + (k % 4) * 2), 0.06, 0.25, 0.3), 0.002, 0.03), k * 0.25)
    return mix(out, envelope(lowpass(noise(3.0, 61, 0.08), 2000), 0.05, 0.3))


def turret_hacked():
    return envelope(mix(sweep(700, 180, 1.6, 0.35), lowpass(noise(1.6, 62, 0.15), 1200)), 0.01, 0.8)


def lamp_hum():
    # A fluorescent lamp: mains hum with a faint buzz, looped without a seam.
    hum = mix(sine(100, 2.0, 0.5), sine(200, 2.0, 0.25), sine(300, 2.0, 0.1))
    buzz = lowpass(noise(2.0, 41, 0.12), 2500)
    return loop_seamless(normalize(mix(hum, buzz), 0.5), 0.2)


SOUNDS = {
    "typing": typing,
    "swing_creak": swing_creak,
    "death": death,
    "hack": hack,
    "robot_beep_1": lambda: robot_beep(988, 1, 61),
    "robot_beep_2": lambda: robot_beep(740, 2, 62),
    "robot_alert": robot_alert,
    "step_1": lambda: step(71, 90),
    "step_2": lambda: step(72, 105),
    "step_3": lambda: step(73, 80),
    "mirror_a": lambda: bell(note(72), 1.2),
    "mirror_b": lambda: bell(note(76), 1.2),
    "mirror_c": lambda: bell(note(79), 1.2),
    "mirror_d": lambda: bell(note(84), 1.2),
    "ambience_a": lambda: ambience(81, 55.0),
    "ambience_b": lambda: ambience(82, 49.0),
    "music_bed_a": lambda: music_bed([[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]], 4.0, 91, 45, 32),
    "music_bed_b": lambda: music_bed([[50, 53, 57], [46, 50, 53], [43, 46, 50], [45, 49, 52]], 4.0, 92, 38, 16),
    "ui_click": ui_click,
    "ui_back": ui_back,
    "alarm": alarm,
    "file_collected": file_collected,
    "finished_ring": finished_ring,
    "minigame_complete": minigame_complete,
    "grid_move": grid_move,
    "door_open": lambda: door_slide(140, 220, 101),
    "door_close": lambda: door_slide(220, 120, 102),
    "wire_hum": wire_hum,
    "centrifuge_spin": centrifuge_spin,
    "turret_hacking": turret_hacking,
    "turret_hacked": turret_hacked,
    "lamp_hum": lamp_hum,
}



def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    os.replace(tmp, path)


def write_set(sounds, doc=None, shape=None):
    """Writes a generator's sounds (name: function giving samples) as WAV files in assets/sounds
    or the folder given with --out, each clipped to [-1, 1] after `shape` (if any)."""
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "sounds"))
    ap = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=default_out, help="folder for the WAV files")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, make in sounds.items():
        samples = make()
        samples = [max(-1.0, min(1.0, v)) for v in (shape(samples) if shape else samples)]
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        print(f"{name}.wav  {len(samples) / RATE:6.2f} s  {size // 1024:5d} KiB")
    print(f"{len(sounds)} sounds, {total / (1024 * 1024):.2f} MiB")


def main():
    write_set(SOUNDS, __doc__)


if __name__ == "__main__":
    main()
